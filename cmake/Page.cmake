# The page: index.html beside its .js, .wasm and .data (the fonts) in BUILD/page, with the
# page's script, manifest, icons, service worker and probe, servable as the folder stands.
set(PAWPARADE_PAGE ${CMAKE_BINARY_DIR}/page)
set(PAWPARADE_WEB ${CMAKE_SOURCE_DIR}/web)

# Fonts cut to the scripts the game shows and players may type: Latin with its extensions
# (Vietnamese among them), Cyrillic, Arabic; punctuation, currency, arrows and shapes (no IPA, no
# dingbats: the game shows none, and a name field refuses what the fonts lack). Without hinting:
# the game draws its letters from their outlines, and a phone downloads a third less.
set(PAWPARADE_LATIN_CYRILLIC "U+0020-007E,U+00A0-024F,U+0300-036F,U+0400-052F,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-215F,U+2190-21FF,U+2212,U+25A0-25FF,U+FFFD")
set(PAWPARADE_ARABIC "U+0020-0040,U+00A0,U+060C-06FF,U+0750-077F,U+08A0-08FF,U+200C-200F,U+FB50-FDFF,U+FE70-FEFF")
set(PAWPARADE_WEB_FONTS ${CMAKE_BINARY_DIR}/web-fonts)
set(fonts)
foreach(pair "NotoSans-Bold.ttf|${PAWPARADE_LATIN_CYRILLIC}" "NotoSansArabic-Bold.ttf|${PAWPARADE_ARABIC}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 font)
  list(GET pair 1 ranges)
  add_custom_command(OUTPUT ${PAWPARADE_WEB_FONTS}/${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PAWPARADE_WEB_FONTS}
    COMMAND hb-subset --unicodes=${ranges} --no-hinting --output-file=${PAWPARADE_WEB_FONTS}/${font}
            /usr/share/fonts/truetype/noto/${font}
    DEPENDS /usr/share/fonts/truetype/noto/${font} COMMENT "Cutting ${font} to the game's scripts")
  list(APPEND fonts ${PAWPARADE_WEB_FONTS}/${font})
endforeach()
add_custom_target(pawparade_web_fonts DEPENDS ${fonts})

# Icons drawn by the project's own script.
set(icons ${PAWPARADE_PAGE}/icon-192.png ${PAWPARADE_PAGE}/icon-512.png)
add_custom_command(OUTPUT ${icons}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/make-icons.py ${PAWPARADE_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-icons.py COMMENT "Drawing the page's icons")
add_custom_target(pawparade_web_icons DEPENDS ${icons})

add_dependencies(pawparade pawparade_web_fonts pawparade_web_icons)
set_target_properties(pawparade PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${PAWPARADE_PAGE}
  LINK_DEPENDS "${PAWPARADE_WEB}/shell.html;${PAWPARADE_WEB}/page.js;${PAWPARADE_WEB}/sw.js.in;${CMAKE_SOURCE_DIR}/cmake/PageFiles.cmake;${fonts}")
target_link_options(pawparade PRIVATE -O3 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=ccall,FS -sEXIT_RUNTIME=0
  --shell-file ${PAWPARADE_WEB}/shell.html --preload-file ${PAWPARADE_WEB_FONTS}@/fonts)

# The page's own files, then the service worker's list of them (with a version from their
# contents), their sizes for the progress bar, and compressed copies for the server.
add_custom_command(TARGET pawparade POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PAWPARADE_WEB}/page.js ${PAWPARADE_WEB}/manifest.webmanifest
          ${PAWPARADE_WEB}/probe.html ${PAWPARADE_PAGE}
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/page-screenshots.sh ${CMAKE_SOURCE_DIR}/build/pawparade ${PAWPARADE_PAGE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${PAWPARADE_PAGE} -DTEMPLATE=${PAWPARADE_WEB}/sw.js.in
          -DSHELL=${PAWPARADE_WEB}/shell.html -P ${CMAKE_SOURCE_DIR}/cmake/PageFiles.cmake
  VERBATIM)

# The same game for node (not part of the page): the native entry point on the real file system,
# so bench/wasm-ratio.py can time a headless match in wasm beside the native runner.
add_executable(pawparade_node EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(pawparade_node PRIVATE pp_app musl_math)
target_link_options(pawparade_node PRIVATE -O3 -sENVIRONMENT=node -sNODERAWFS=1 -sASSERTIONS=0
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 --pre-js ${CMAKE_SOURCE_DIR}/bench/wasm-node-pre.js)
set_target_properties(pawparade_node PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/bench/wasm-node-pre.js)

# The reference program (bench/reference) as a page of its own (BUILD/reference-page, kept out of the
# game's page and its service worker's list), for bench/web-figures.mjs: the game's frames are
# measured against it in the same browser.
add_executable(pawparade_reference_page EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/reference/WebPage.cpp
  ${CMAKE_SOURCE_DIR}/bench/reference/InstancedReference.cpp)
target_include_directories(pawparade_reference_page PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_link_libraries(pawparade_reference_page PRIVATE glm::glm PkgConfig::GLES PkgConfig::GLFW)
set_target_properties(pawparade_reference_page PROPERTIES OUTPUT_NAME reference SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/reference-page)
target_link_options(pawparade_reference_page PRIVATE -O3 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0)
