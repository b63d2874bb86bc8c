#pragma once

// Hands the pages of freed memory back to the system. After a large
// document is read and dropped, the allocator would otherwise keep its
// pages resident (they lie between pieces still in use, or in another
// thread's arena) for the rest of the run. Costs a few milliseconds: call it
// off the UI thread, after large work only.
void releaseFreedMemory();
