# All dependencies are Debian packages; see ./test for the list.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
find_package(ZLIB REQUIRED)

add_library(zorvik_deps INTERFACE)
# libcurl is loaded when the first transfer needs it (src/platform/net/CurlLibrary.h):
# its headers only, no link.
target_include_directories(zorvik_deps SYSTEM INTERFACE ${GLM_INCLUDE_DIR} ${STB_INCLUDE_DIR} ${CURL_INCLUDE_DIRS})
target_compile_definitions(zorvik_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(zorvik_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::EPOXY OpenSSL::Crypto ${CMAKE_DL_LIBS} fmt::fmt
  nlohmann_json::nlohmann_json CLI11::CLI11 ZLIB::ZLIB Threads::Threads)

# The game-services server and its client: HTTP, SQLite, libsodium. Debian builds
# cpp-httplib as a library with TLS and compression: its pkg-config flags turn
# the same options on for us, or the header's classes would not match the library's.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(SQLiteCpp REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
add_library(zorvik_server_deps INTERFACE)
target_link_libraries(zorvik_server_deps INTERFACE SQLiteCpp PkgConfig::SODIUM PkgConfig::HTTPLIB
  nlohmann_json::nlohmann_json Threads::Threads)
target_link_libraries(zorvik_deps INTERFACE PkgConfig::HTTPLIB)

if(ZORVIK_SANITIZE)
  target_compile_options(zorvik_deps INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(zorvik_deps INTERFACE -fsanitize=address,undefined)
  target_compile_options(zorvik_server_deps INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(zorvik_server_deps INTERFACE -fsanitize=address,undefined)
endif()
