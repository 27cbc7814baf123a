# The libraries of the web build, under the names the desktop build gets from pkg-config: SDL2, Bullet
# and FreeType built for WebAssembly by scripts/web.sh into KORVANE_WEB_PREFIX, OpenAL and WebGL 2 from
# emscripten, and the header-only libraries from Debian's packages.
set(KORVANE_WEB_PREFIX "${CMAKE_BINARY_DIR}/deps" CACHE PATH "WebAssembly builds of SDL2, Bullet, FreeType")
set(prefix ${KORVANE_WEB_PREFIX})
# Emscripten's clang counts sign changes under -Wconversion; the desktop's gcc, whose warnings the
# code is kept clean of, does not.
add_compile_options(-Wno-sign-conversion)

# Only the header-only libraries' own folders: /usr/include itself holds the host's C library.
set(web_include ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_include})
foreach(folder glm nlohmann stb)
    if(NOT EXISTS ${web_include}/${folder})
        file(CREATE_LINK /usr/include/${folder} ${web_include}/${folder} SYMBOLIC)
    endif()
endforeach()

function(korvane_web_library name)
    cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    if(arg_INCLUDES)
        target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
    endif()
    target_link_libraries(${name} INTERFACE ${arg_LIBS})
    if(arg_OPTIONS)
        target_link_options(${name} INTERFACE ${arg_OPTIONS})
    endif()
endfunction()

korvane_web_library(PkgConfig::SDL2 INCLUDES ${prefix}/include/SDL2 LIBS ${prefix}/lib/libSDL2.a)
korvane_web_library(PkgConfig::GLES OPTIONS "SHELL:-sUSE_WEBGL2=1" "SHELL:-sMIN_WEBGL_VERSION=2"
    "SHELL:-sMAX_WEBGL_VERSION=2" "SHELL:-sFULL_ES3=1")
korvane_web_library(PkgConfig::BULLET INCLUDES ${prefix}/include/bullet
    LIBS ${prefix}/lib/libBulletDynamics.a ${prefix}/lib/libBulletCollision.a ${prefix}/lib/libLinearMath.a)
set(BULLET_INCLUDE_DIRS ${prefix}/include/bullet)
korvane_web_library(PkgConfig::OPENAL LIBS openal)
korvane_web_library(PkgConfig::FREETYPE INCLUDES ${prefix}/include/freetype2 LIBS ${prefix}/lib/libfreetype.a)
add_library(korvane_stb STATIC ${CMAKE_SOURCE_DIR}/tools/web/stb_implementations.c)
target_include_directories(korvane_stb SYSTEM PUBLIC ${web_include}/stb)
target_compile_options(korvane_stb PRIVATE -w)
korvane_web_library(PkgConfig::STB INCLUDES ${web_include}/stb LIBS korvane_stb)
set(STB_INCLUDE_DIRS ${web_include}/stb)
korvane_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
# GLM is found on the include path on the desktop; here it comes with the JSON headers' folder.
include_directories(SYSTEM ${web_include})
# The web build runs on the browser's one thread.
korvane_web_library(Threads::Threads)

# The page: korvane.html, .js, .wasm and .data (the assets and the fonts they name, preloaded at
# the paths the game reads), WebSocket and IndexedDB from emscripten's libraries.
function(korvane_web_page target)
    # The assets keep the path the game is built to read them from.
    set(files "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets")
    file(READ ${CMAKE_SOURCE_DIR}/assets/fonts/fonts.json fonts)
    string(JSON faces GET "${fonts}" faces)
    string(JSON face_count LENGTH "${faces}")
    math(EXPR last_face "${face_count} - 1")
    set(lists)
    foreach(i RANGE ${last_face})
        string(JSON face MEMBER "${faces}" ${i})
        string(JSON list GET "${faces}" ${face})
        list(APPEND lists "${list}")
    endforeach()
    string(JSON fallback GET "${fonts}" fallback)
    list(APPEND lists "${fallback}")
    # Of each list, the first file that exists here: the one the game would open.
    set(fonts_taken)
    foreach(list IN LISTS lists)
        string(JSON count LENGTH "${list}")
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON path GET "${list}" ${i})
            if(path MATCHES "^/" AND EXISTS ${path})
                if(NOT path IN_LIST fonts_taken)
                    list(APPEND fonts_taken ${path})
                    list(APPEND files "SHELL:--preload-file ${path}@${path}")
                endif()
                break()
            endif()
        endforeach()
    endforeach()
    set(web ${CMAKE_SOURCE_DIR}/tools/web)
    set_target_properties(${target} PROPERTIES SUFFIX ".html"
        LINK_DEPENDS "${web}/shell.html;${web}/page.js")
    target_link_options(${target} PRIVATE ${files} "SHELL:-sALLOW_MEMORY_GROWTH=1"
        "SHELL:-sINITIAL_MEMORY=67108864"
        "SHELL:-sMINIFY_HTML=0"  # emscripten 3.1.6 calls its HTML minifier with a broken command line
        "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/page.js"
        "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall']" -lidbfs.js -lwebsocket.js)
endfunction()
