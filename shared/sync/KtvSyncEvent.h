#pragma once
// Windows-style events: manual-reset (stays signalled, releases every waiter) or auto-reset (taken by exactly one
// waiter), waited for one at a time or several at once (any or all), with millisecond time-outs.

#include <cstdint>

// Opaque; created by KtvCreateEvent and freed by KtvDestroyEvent.
struct KtvEventT;

// Results of the waits and of KtvResetEvent.
inline constexpr uint32_t KTV_WAIT_SIGNALED = 0;
inline constexpr uint32_t KTV_WAIT_TIMEOUT = 258;
inline constexpr uint32_t KTV_WAIT_FAILED = 4294967295u;
// A time-out that never expires; 0 tests without waiting.
inline constexpr uint64_t KTV_WAIT_INFINITE = 4294967295u;

// initialState true signals the new event at once.
KtvEventT* KtvCreateEvent(bool manualReset, bool initialState);
// Drops stale wait registrations and frees the event; null is ignored. No thread may still wait on it.
void KtvDestroyEvent(KtvEventT* event);
// Null is ignored.
void KtvSetEvent(KtvEventT* event);
// 0, or KTV_WAIT_FAILED for a null event.
uint32_t KtvResetEvent(KtvEventT* event);
// 0 when signalled (an auto-reset event is taken), KTV_WAIT_TIMEOUT, or KTV_WAIT_FAILED for a null event.
uint32_t KtvWaitForSingleEvent(KtvEventT* event, uint64_t milliseconds);
// 0 when the wait completed, KTV_WAIT_TIMEOUT, or KTV_WAIT_FAILED for a bad array (null, empty, a null or repeated
// event). index receives, for a wait for any, the index of the event that released the wait (-1 after a time-out)
// and, for a wait for all, 0 when all were taken or else the number still missing.
uint32_t KtvWaitForMultipleEvents(KtvEventT* const* events, int count, bool waitAll, uint64_t milliseconds, int& index);
// KTV_WAIT_TIMEOUT, KTV_WAIT_FAILED, or otherwise the index the form above delivers.
uint32_t KtvWaitForMultipleEvents(KtvEventT* const* events, int count, bool waitAll, uint64_t milliseconds);
