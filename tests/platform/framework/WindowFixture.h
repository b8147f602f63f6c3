// A fixture for framework tests on the headless display: a clean window manager per test,
// a parent window of the framework's own class, and a way to act when the loop falls idle.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Framework.h"
#include "Testing.h"
#include "display/headless/Headless.h"
#include "framework/FrameworkTest.h"

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `steps` one per idle moment of whatever loop is waiting; once they are used up
  // the display reports that nothing more will happen.
  void OnIdle(std::vector<std::function<void()>> steps);
  // A visible top-level window of the framework's default class, 300 x 200 at (100, 100).
  HWND MakeTopLevel(const char* title = "top");
  // Dispatches everything queued (posted messages, input, paints) without waiting.
  static void Pump();

 private:
  std::vector<std::function<void()>> m_steps;
  size_t m_next = 0;
};
