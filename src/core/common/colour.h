// A colour as a {red, green, blue} triple.
#pragma once

namespace velmora::common {

struct Colour {
  int r = 0, g = 0, b = 0;
  // The one-number form: red + 256 * green + 65536 * blue.
  constexpr int number() const { return r + 256 * g + 65536 * b; }
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

// The colour theme of the program: light, medium and dark.
inline constexpr Colour CLR_LIGHT{226, 234, 242};
inline constexpr Colour CLR_MEDIUM{180, 192, 202};
inline constexpr Colour CLR_DARK{95, 123, 158};

}  // namespace velmora::common
