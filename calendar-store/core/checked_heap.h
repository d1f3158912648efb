// Whether the build checks the heap (AddressSanitizer): the engine's own
// pools then take every object from the heap instead, so that an object used
// after it was freed is found.
#pragma once

namespace kelmo {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCheckedHeap = true;
#elif defined(__has_feature)
inline constexpr bool kCheckedHeap = __has_feature(address_sanitizer);
#else
inline constexpr bool kCheckedHeap = false;
#endif

} // namespace kelmo
