// The AT-SPI2 bridge: the program's windows on the desktop's accessibility bus, for screen
// readers such as Orca. It speaks the protocol's D-Bus interfaces itself through the user's
// libdbus, opened at run time (the program links nothing for it).
//
// Install hangs it on the message loop. Just after the first frame, a thread of its own asks
// the session bus whether the desktop's accessibility is on (org.a11y.Status) and where its
// bus is, connects, and hands the connection to the loop; every call it makes there is
// bounded in time, so a bus that does not answer delays nothing. From then on the loop
// answers the readers' calls between its messages, from the live windows, and tells them
// where the focus went. Without libdbus, a session bus or accessibility on, nothing happens.
#pragma once

namespace a11y {
namespace atspi {

void Install();
// Before the display goes: stops the bridge's thread and leaves the bus.
void Shutdown();

// What the bridge did, for the program's own tests and logs.
enum class Status { Idle, Looking, Off, Connected };
Status CurrentStatus();

}  // namespace atspi
}  // namespace a11y
