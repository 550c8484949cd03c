// The library's live objects and server locks, which decide whether it may unload.
#pragma once

namespace slicer {

void ObjectCreated();
void ObjectDestroyed();
void AddServerLock();
void RemoveServerLock();
// True when no object and no lock is alive.
bool CanUnload();

}  // namespace slicer
