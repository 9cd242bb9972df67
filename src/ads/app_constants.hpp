#pragma once
// The application's fixed names (`ids`), used by store links and the share text.
namespace sd {

inline constexpr const char* PACKAGE_NAME = "com.quillmoor.stardom.street.days";
inline constexpr const char* GAME_FULLNAME = "Stardom Street Days";
// The store's public web link to an app's page, less the identifier.
inline constexpr const char* STORE_WEB_LINK = "https://play.google.com/store/apps/details?id=";

}  // namespace sd
