#pragma once

namespace host {

// The process's one allocator policy, set at its start before any thread
// (the allocator settles its arenas once it has made a few):
// - all threads but the main one share one arena: the allocator would give
//   each new thread its own, up to eight per core, and never give back the
//   free top of one whose thread has ended (the video player's threads left
//   several megabytes that way);
// - blocks from 256 KiB up are mapped on their own and go back to the
//   system when freed: left to glibc, the first large free raises that
//   threshold past the video player's frames and buffers, which then stay
//   resident between smaller blocks once the player is gone.
// Freed memory that still stays is handed back where a large piece of work
// ends, by releaseFreedMemory (core/utils).
void setMemoryPolicy();

} // namespace host
