# The browser build (Emscripten): the libraries the native build finds on the system come from
# Emscripten itself or from scripts/setup-web.sh, which builds them once into BUILD/deps. Each is
# offered under the target name the native build uses, so the layers link the same way.
set(PAWPARADE_DEPS ${CMAKE_BINARY_DIR}/deps)
foreach(lib box2d harfbuzz fribidi)
  if(NOT EXISTS ${PAWPARADE_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "${lib} for the browser is missing: run `bash scripts/setup-web.sh ${CMAKE_BINARY_DIR}`")
  endif()
endforeach()

# Exceptions on: the runner catches faults thrown by game code (without them a throw aborts the page).
# WebAssembly's own exceptions, not the JavaScript-based ones: those route every call that may throw
# through a JavaScript wrapper, which made a match in wasm about a fifth slower and the wasm larger.
# Floating-point contraction off, as natively, so a seed plays the same match in both builds.
add_compile_options(-fwasm-exceptions -ffp-contract=off)
add_link_options(-fwasm-exceptions)

# Header-only libraries through folders of their own: -I/usr/include would pull in glibc's headers.
set(PAWPARADE_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${PAWPARADE_HEADERS})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${PAWPARADE_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${PAWPARADE_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

function(pawparade_stand_in name)
  cmake_parse_arguments(S "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(S_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${S_INCLUDES})
  endif()
  if(S_LIBS)
    target_link_libraries(${name} INTERFACE ${S_LIBS})
  endif()
  if(S_OPTIONS)
    target_link_options(${name} INTERFACE ${S_OPTIONS})
  endif()
endfunction()

pawparade_stand_in(glm::glm INCLUDES ${PAWPARADE_HEADERS})
set(GLM_INC ${PAWPARADE_HEADERS})
pawparade_stand_in(nlohmann_json::nlohmann_json INCLUDES ${PAWPARADE_HEADERS})
pawparade_stand_in(box2d::box2d INCLUDES ${PAWPARADE_DEPS}/include LIBS ${PAWPARADE_DEPS}/lib/libbox2d.a)
pawparade_stand_in(PkgConfig::HARFBUZZ INCLUDES ${PAWPARADE_DEPS}/include/harfbuzz
                   LIBS ${PAWPARADE_DEPS}/lib/libharfbuzz.a)
pawparade_stand_in(PkgConfig::FRIBIDI INCLUDES ${PAWPARADE_DEPS}/include/fribidi
                   LIBS ${PAWPARADE_DEPS}/lib/libfribidi.a)
pawparade_stand_in(OpenAL::OpenAL OPTIONS -lopenal)  # WebAudio underneath
pawparade_stand_in(PkgConfig::GLES OPTIONS -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
pawparade_stand_in(PkgConfig::GLFW OPTIONS -sUSE_GLFW=3)
pawparade_stand_in(CURL::libcurl OPTIONS -sFETCH=1)  # HTTP through the browser's fetch
pawparade_stand_in(SQLite::SQLite3)                  # the profile lives in local storage
pawparade_stand_in(Threads::Threads)

# Sources of one build only: a browser/ folder holds the browser's back ends and entry point, and these
# files (under src/ or app/) are their native counterparts.
set(PAWPARADE_NATIVE_ONLY platform/HttpClient.cpp platform/OpenInBrowser.cpp platform/PageOffer.cpp
                          platform/window/GlfwWindow.cpp
                          profile/SqliteProfile.cpp profile/WatchedFiles.cpp profile/DeviceStore.cpp
                          services/analytics/JsonlSink.cpp
                          services/analytics/DeviceSink.cpp main.cpp)
