#pragma once

namespace kivelle {

// The program's version: dotted numbers, build suffix after "+".
inline constexpr char kProgramVersion[] = "0.1.8+1";

} // namespace kivelle
