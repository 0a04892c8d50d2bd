# Third-party libraries, one target each. Modules link the ones they use PRIVATE unless the
# library is part of the module's own interface (glm's vector types, the JSON library of
# the scene codec).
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

# Bullet comes without a target (CMake's FindBullet gives variables).
add_library(kc_bullet INTERFACE)
target_include_directories(kc_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(kc_bullet INTERFACE ${BULLET_LIBRARIES})

add_library(kc_gl INTERFACE)
target_link_libraries(kc_gl INTERFACE OpenGL::GL OpenGL::EGL)
target_compile_definitions(kc_gl INTERFACE GL_GLEXT_PROTOTYPES)

add_library(kc_glm INTERFACE)
target_link_libraries(kc_glm INTERFACE glm::glm)
target_compile_definitions(kc_glm INTERFACE GLM_ENABLE_EXPERIMENTAL)
