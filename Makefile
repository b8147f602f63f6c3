# make run: install what is missing, build, run the menu from the staged CD folder.
# make test: install what is missing, build, run every test.
# make pictures: the README's pictures of the menu (docs/pictures/).
# make iso: the ISO 9660 image of the staged medium (build/quillmoor.iso), both programs on it.
# make windows: the Windows program, build/windows/bin/welcome.exe (MinGW-w64, cross-compiled).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench pictures iso windows clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@tools/run-menu.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: deps
	@tools/install-deps.sh bench
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DWELCOME_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench -j$(JOBS)
	@tools/run-bench.sh $(BUILD)-bench

# The README's pictures, made by the snapshot tool from the real program on the headless display.
pictures: build
	@tools/make-pictures.sh $(BUILD) docs/pictures

iso: build
	@tools/cd/make-iso.sh $(BUILD)/cd $(BUILD)/quillmoor.iso
	@echo "The medium's image: $(BUILD)/quillmoor.iso"

windows: configure
	@cmake --build $(BUILD) -j$(JOBS) --target windows
	@echo "The Windows program: $(BUILD)/windows/bin/welcome.exe (staged as $(BUILD)/cd/welcome.exe by make build)"

clean:
	@rm -rf $(BUILD) $(BUILD)-bench
