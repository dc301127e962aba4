# Build speed: unity batches, precompiled headers and the compiler cache. None of it changes what is built.
#
# Unity batches (KS_UNITY, on by default): ks_unity_build(<target> <root>) compiles a target's .cpp files in
# batches of KS_UNITY_BATCH_SIZE, each batch a generated .cpp in the build folder that includes its files. A
# batch takes files of one folder (the first level below <root>) and never mixes files that include the full
# JSON header with files that do not, so a file that uses JSON without including it fails in every build. The
# generated files name their sources by relative path, so the compiler cache serves any checkout of the tree.
# A file that cannot share a batch (a name clash in an anonymous namespace) is left out with
#   set_source_files_properties(file.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Traps: a file must include what it uses: within a batch it also sees the headers of the files before it,
# which hides a missing include until the batch changes (configure with -DKS_UNITY=OFF to see it).
#
# Precompiled headers (KS_PCH, on by default, g++ only): the test executables share one (GoogleTest, GoogleMock,
# the standard library). Measured here, the libraries gain nothing from one with g++. Clang would gain, but CMake
# hands it the precompiled header's paths through -Xclang, where the compiler cache cannot make them relative, so
# no clang compile that used one could be served to another checkout; the clang build goes without.
#
# Compiler cache: every compile goes through ccache with the settings that make its hashes independent of the
# checkout's path (base folder = the checkout, current folder not hashed) and that precompiled headers need.
# Where the cache lives and its size come from the environment: scripts/ccache-env.sh.

option(KS_UNITY "Compile the libraries and tests in unity batches" ON)
set(KS_UNITY_BATCH_SIZE 10 CACHE STRING "Files per unity batch")
option(KS_PCH "Use precompiled headers (g++)" ON)
option(KS_CCACHE "Compile through ccache when it is installed" ON)

find_program(CCACHE_PROGRAM ccache)
if(KS_CCACHE AND CCACHE_PROGRAM)
    set(ks_launcher env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ks_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${ks_launcher})
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(KS_PCH OFF)
endif()

# The standard headers nearly every file includes.
set(KS_PCH_STANDARD_HEADERS
    <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional> <set> <string>
    <string_view> <utility> <vector>)

# The names a file defines at file level (free functions, variables, types, aliases; written from column 0, as
# the code is). Files of one batch must not share such a name: helpers in anonymous namespaces would clash or,
# worse, overload each other and change which one a call picks.
function(ks_file_level_names source outVar)
    file(STRINGS "${source}" lines REGEX "^[A-Za-z_]")
    set(names "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^(using namespace |template|namespace [A-Za-z0-9_:]* *\\{|namespace *\\{)")
            continue()
        elseif(line MATCHES "^(enum class|enum struct|struct|class|union|enum) ([A-Za-z_][A-Za-z0-9_]*)")
            list(APPEND names "${CMAKE_MATCH_2}")
        elseif(line MATCHES "^(using|namespace) ([A-Za-z_][A-Za-z0-9_]*) =")
            list(APPEND names "${CMAKE_MATCH_2}")
        elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,*& ]* [*&]*([A-Za-z_][A-Za-z0-9_]*) *[(=[{]")
            list(APPEND names "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    # A test's printer for its parameter type overloads the others by that type: files may share the name.
    list(REMOVE_ITEM names PrintTo)
    set(${outVar} "${names}" PARENT_SCOPE)
endfunction()

# The project headers `file` includes with quotes, found next to it or under KS_UNITY_INCLUDE_ROOTS.
function(ks_included_headers file outVar)
    file(STRINGS "${file}" lines REGEX "^#include \"")
    get_filename_component(directory "${file}" DIRECTORY)
    set(found "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^#include \"([^\"]+)\"")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        foreach(root IN ITEMS "${directory}" ${KS_UNITY_INCLUDE_ROOTS})
            if(EXISTS "${root}/${name}")
                get_filename_component(path "${root}/${name}" ABSOLUTE)
                list(APPEND found "${path}")
                break()
            endif()
        endforeach()
    endforeach()
    set(${outVar} "${found}" PARENT_SCOPE)
endfunction()

# The file-level names a header and the project headers it includes declare (remembered per header).
function(ks_header_names header outVar)
    get_property(known GLOBAL PROPERTY "KS_UNITY_NAMES_${header}" SET)
    if(known)
        get_property(names GLOBAL PROPERTY "KS_UNITY_NAMES_${header}")
        set(${outVar} "${names}" PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL PROPERTY "KS_UNITY_NAMES_${header}" "")  # a cycle of includes ends here
    ks_file_level_names("${header}" names)
    ks_included_headers("${header}" headers)
    foreach(included IN LISTS headers)
        ks_header_names("${included}" more)
        list(APPEND names ${more})
    endforeach()
    list(REMOVE_DUPLICATES names)
    set_property(GLOBAL PROPERTY "KS_UNITY_NAMES_${header}" "${names}")
    set(${outVar} "${names}" PARENT_SCOPE)
endfunction()

# Where quoted includes are looked up besides the including file's folder.
set(KS_UNITY_INCLUDE_ROOTS "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests"
    "${CMAKE_SOURCE_DIR}/tools/gateway-sim/include" "${CMAKE_SOURCE_DIR}/examples/host")

# ks_unity_build(<target> <root>): see above.
function(ks_unity_build target root)
    if(NOT KS_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceDir ${target} SOURCE_DIR)
    set(outputDir "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
    set(files "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE "${source}")
            set(source "${sourceDir}/${source}")
        endif()
        get_source_file_property(skip "${source}" SKIP_UNITY_BUILD_INCLUSION)
        if(NOT skip)
            list(APPEND files "${source}")
        endif()
    endforeach()
    list(SORT files)

    # Each file goes into the first batch of its group with room and no name in common with it.
    set(batches "")
    foreach(source IN LISTS files)
        file(STRINGS "${source}" json REGEX "^#include <nlohmann/json\\.hpp>")
        file(RELATIVE_PATH relative "${root}" "${source}")
        if(relative MATCHES "/")
            string(REGEX REPLACE "/.*" "" group "${relative}")
        else()
            set(group "top")
        endif()
        string(MAKE_C_IDENTIFIER "${group}" group)
        if(json)
            string(APPEND group "_json")
        endif()
        # Its own names (minus those its headers declare: definitions of declared functions) must not meet the
        # own or visible names of the batch's files, nor the batch's own names its own headers.
        ks_file_level_names("${source}" own)
        ks_included_headers("${source}" headers)
        set(visible "")
        foreach(header IN LISTS headers)
            ks_header_names("${header}" more)
            list(APPEND visible ${more})
        endforeach()
        list(REMOVE_DUPLICATES visible)
        set(names "${own}")
        if(visible)
            list(REMOVE_ITEM names ${visible})
        endif()
        set(chosen "")
        set(index 0)
        while(TRUE)
            set(batch "${group}_${index}")
            if(NOT batch IN_LIST batches)
                list(APPEND batches ${batch})
                set(chosen ${batch})
                break()
            endif()
            list(LENGTH members_${batch} size)
            if(size LESS KS_UNITY_BATCH_SIZE)
                set(clash FALSE)
                foreach(name IN LISTS names)
                    if(name IN_LIST names_${batch} OR name IN_LIST visible_${batch})
                        set(clash TRUE)
                        break()
                    endif()
                endforeach()
                foreach(name IN LISTS names_${batch})
                    if(name IN_LIST visible)
                        set(clash TRUE)
                        break()
                    endif()
                endforeach()
                if(NOT clash)
                    set(chosen ${batch})
                    break()
                endif()
            endif()
            math(EXPR index "${index} + 1")
        endwhile()
        list(APPEND members_${chosen} "${source}")
        list(APPEND names_${chosen} ${names})
        list(APPEND visible_${chosen} ${visible})
        list(REMOVE_DUPLICATES visible_${chosen})
    endforeach()

    set(written "")
    foreach(batch IN LISTS batches)
        list(LENGTH members_${batch} size)
        if(size LESS 2)
            continue()  # a lone file compiles as it is
        endif()
        set(unity "${outputDir}/${batch}.cpp")
        set(content "// Generated by ks_unity_build (cmake/KSBuildSpeed.cmake): one unity batch of ${target}.\n")
        foreach(member IN LISTS members_${batch})
            file(RELATIVE_PATH path "${outputDir}" "${member}")
            string(APPEND content "#include \"${path}\"\n")
        endforeach()
        file(CONFIGURE OUTPUT "${unity}" CONTENT "${content}" @ONLY)  # rewritten only when it changes
        list(APPEND written "${unity}")
        set_source_files_properties(${members_${batch}} PROPERTIES HEADER_FILE_ONLY ON)
        # g++ takes the included sources for headers and would warn about their anonymous-namespace types.
        set_source_files_properties("${unity}" PROPERTIES
            COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
        target_sources(${target} PRIVATE "${unity}")
    endforeach()
    file(GLOB previous "${outputDir}/*.cpp")
    foreach(stale IN LISTS previous)
        if(NOT stale IN_LIST written)
            file(REMOVE "${stale}")
        endif()
    endforeach()
endfunction()
