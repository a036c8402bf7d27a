# The libraries of the Android build, under the names the desktop build gets from pkg-config,
# so that the rest of the build reads the same. The Android project's CMakeLists.txt adds their
# sources (add_subdirectory) before ours; docs/android.md lists them. Not yet tried on a device.
foreach(name IN ITEMS SDL2 SQLITE PUGIXML PCRE2 CURL SODIUM)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
endforeach()
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image
  SDL2_mixer::SDL2_mixer)
target_link_libraries(PkgConfig::SQLITE INTERFACE sqlite3)
target_link_libraries(PkgConfig::PUGIXML INTERFACE pugixml::pugixml)
target_link_libraries(PkgConfig::PCRE2 INTERFACE pcre2-8-static)
target_compile_definitions(PkgConfig::PCRE2 INTERFACE PCRE2_STATIC)
target_link_libraries(PkgConfig::CURL INTERFACE CURL::libcurl)
target_link_libraries(PkgConfig::SODIUM INTERFACE sodium)
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_package(nlohmann_json REQUIRED)
endif()
# Java calls reach the plugin; the NDK's liblog carries the Android log.
target_link_libraries(PkgConfig::SDL2 INTERFACE android log)
