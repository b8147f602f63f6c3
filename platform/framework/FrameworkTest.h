// Test seams of the framework: counts of the temporary objects that FromHandle makes.
#pragma once

namespace framework_test {

int TempWindowObjects();
int TempDCObjects();
int TempGdiObjects();
// Deletes every temporary object, as the idle time of the message loop does.
void DeleteTempMaps();

}  // namespace framework_test
