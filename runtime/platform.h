// Facts of the platform the programs run on.
#pragma once

namespace vx::rt {

// The extension of program files: none on Linux, ".exe" where programs carry one.
#if defined(_WIN32)
inline constexpr const char* kProgramExtension = ".exe";
#else
inline constexpr const char* kProgramExtension = "";
#endif

}  // namespace vx::rt
