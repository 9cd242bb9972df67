#pragma once
// The application's fixed names, used by store links.
namespace sd {

inline constexpr const char* PACKAGE_NAME = "com.quillmoor.stardom.street.days";

}  // namespace sd
