# All third-party libraries, gathered into one interface target.
find_package(PkgConfig REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(PNG REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

add_library(kc_deps INTERFACE)
target_include_directories(kc_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(kc_deps INTERFACE
  ${BULLET_LIBRARIES} SDL2::SDL2 OpenGL::GL OpenGL::EGL SQLite::SQLite3
  nlohmann_json::nlohmann_json glm::glm PNG::PNG PkgConfig::ENET PkgConfig::STB Threads::Threads)
target_compile_definitions(kc_deps INTERFACE GLM_ENABLE_EXPERIMENTAL GL_GLEXT_PROTOTYPES)
