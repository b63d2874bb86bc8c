#pragma once

namespace host {

// The allocator gives each new thread an arena of its own, up to eight per
// core, and the free top of an arena is never given back once its thread
// ends: after the viewer had closed, the video player's threads had left
// several megabytes that way. All threads but the main one share one arena
// instead; their large blocks are mapped on their own anyway. Must run
// before any thread starts (the allocator settles its limit once it has
// made a few arenas).
void shareAllocatorArenas();

} // namespace host
