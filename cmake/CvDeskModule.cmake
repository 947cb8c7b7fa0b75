# Helpers shared by every deliverable's CMakeLists.txt.

set(CVDESK_MODULE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/ModuleRegistration.cpp.in)

# cvdesk_module(<target> [NAME <module name>] [RC <script.rc>] [RC_INCLUDES <dir>...])
#
# Makes <target> a module of the platform layer: it registers itself under its
# instance handle when it is loaded (so GetModuleHandle finds it by the name
# the program uses, "KvImg.dll" or "KvImg") and, with RC, compiles the
# resource script into the module so that FindResource, LoadString and the
# dialog manager find its resources under that handle.
function(cvdesk_module target)
  cmake_parse_arguments(ARG "" "NAME;RC" "RC_INCLUDES" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  set(MODULE_NAME ${ARG_NAME})
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${target}_module.cpp)
  configure_file(${CVDESK_MODULE_TEMPLATE} ${gen} @ONLY)
  target_sources(${target} PRIVATE ${gen})
  target_link_libraries(${target} PRIVATE platform_kernel)
  if(ARG_RC)
    cvdesk_resources(${target} ${ARG_RC} INCLUDES ${ARG_RC_INCLUDES})
  endif()
endfunction()

# cvdesk_resources(<target> <script.rc> [INCLUDES <dir>...])
#
# Runs the resource compiler over <script.rc> and links the generated
# resource table into <target>.
function(cvdesk_resources target script)
  cmake_parse_arguments(ARG "" "" "INCLUDES" ${ARGN})
  get_filename_component(script_abs ${script} ABSOLUTE)
  get_filename_component(script_dir ${script_abs} DIRECTORY)
  get_filename_component(script_name ${script_abs} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_rc.cpp)
  set(inc_args -I ${script_dir} -I ${CMAKE_SOURCE_DIR}/platform/include)
  foreach(dir ${ARG_INCLUDES})
    get_filename_component(dir_abs ${dir} ABSOLUTE)
    list(APPEND inc_args -I ${dir_abs})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND cvrc ${inc_args} --depfile ${out}.d -o ${out} ${script_abs}
    DEPENDS cvrc ${script_abs}
    DEPFILE ${out}.d
    WORKING_DIRECTORY ${script_dir}
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE platform_resources)
endfunction()

# cvdesk_test(<target> SOURCES <file>... [LIBS <lib>...] [LABEL <label>]
#             [SHARDS <n>])
#
# One GoogleTest executable, registered with CTest as <n> shards
# (<target>.0, <target>.1, ...; GoogleTest's own sharding splits the tests),
# which CTest runs side by side.  A shard runs its tests one after another
# in one process: starting a process that loads the layer's libraries (and,
# in a sanitizer build, maps their shadow memory) takes longer than most
# tests, so a process per test would spend most of a run starting up.  By
# default a target gets one shard per six test sources, at most eight.  A
# single test runs as `<target> --gtest_filter=<suite>.<name>`.  Tests run
# with the headless display and never need a screen, a printer or a network
# beyond loopback.
function(cvdesk_test target)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest cvdesk_test_main GTest::gmock)
  # <platform/test_paths.h> for every test, the build tools' own among them.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/include)
  if(CVDESK_SANITIZE)
    # A test's own code sets up and checks what the libraries do; in the
    # sanitizer tree it compiles unoptimised, in less than half the time
    # (the tests are more than half of that tree's compile time), while
    # the libraries under test keep the build type's optimisation.
    target_compile_options(${target} PRIVATE -O0)
  endif()
  set(shards ${ARG_SHARDS})
  if(NOT shards)
    list(LENGTH ARG_SOURCES sources)
    math(EXPR shards "(${sources} + 5) / 6")
    if(shards GREATER 8)
      set(shards 8)
    endif()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name ${target}.${index})
    if(shards EQUAL 1)
      set(name ${target})
    endif()
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "CVDESK_DISPLAY=headless;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${ARG_ENVIRONMENT}")
    if(ARG_LABEL)
      set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
    endif()
  endforeach()
endfunction()

# The registry folder that the build registers its COM servers into, so
# that a fresh build can create its controls: it is the machine registry
# folder of the programs in build/bin, whose HKEY_CLASSES_ROOT finds there
# what the user's own registry lacks.
set(CVDESK_REGISTRY_BUILD_DIR ${CMAKE_BINARY_DIR}/registry CACHE PATH
    "Registry folder that the build's COM server registration writes into")

# cvdesk_register_server(<target> [REGISTRY_DIR <folder>])
#
# Runs regsvr32 over the in-process server <target> each time it is built,
# with the registry of REGISTRY_DIR (by default CVDESK_REGISTRY_BUILD_DIR);
# the user's own registry is never touched.
function(cvdesk_register_server target)
  cmake_parse_arguments(ARG "" "REGISTRY_DIR" "" ${ARGN})
  if(NOT ARG_REGISTRY_DIR)
    set(ARG_REGISTRY_DIR ${CVDESK_REGISTRY_BUILD_DIR})
  endif()
  add_dependencies(${target} regsvr32)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_REGISTRY_DIR}
    COMMAND ${CMAKE_COMMAND} -E env CVDESK_REGISTRY_DIR=${ARG_REGISTRY_DIR}
            $<TARGET_FILE:regsvr32> /s $<TARGET_FILE:${target}>
    COMMENT "Registering ${target} in ${ARG_REGISTRY_DIR}"
    VERBATIM)
endfunction()

# cvdesk_test_paths(<NAME> <path> [<NAME> <path>]...)
#
# Names paths that tests and benchmarks need at run time (data folders,
# fixtures, helper programs, test modules, picture folders); generator
# expressions such as $<TARGET_FILE:...> may stand in them.  They are
# written into test-paths.txt beside the programs, where
# platform::testing::BuildPath (<platform/test_paths.h>) reads them, and
# are never compiled in: a compiled-in path would make every build folder
# compile its own objects, and the compiler cache miss them.  A name keeps
# one path for the whole build.
function(cvdesk_test_paths)
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR odd "${count} % 2")
  if(odd OR count EQUAL 0)
    message(FATAL_ERROR "cvdesk_test_paths takes pairs of a name and a path")
  endif()
  while(args)
    list(POP_FRONT args name path)
    get_property(known GLOBAL PROPERTY CVDESK_TEST_PATH_${name} SET)
    if(known)
      get_property(before GLOBAL PROPERTY CVDESK_TEST_PATH_${name})
      if(NOT before STREQUAL path)
        message(FATAL_ERROR "test path ${name} named twice: ${before} and ${path}")
      endif()
    else()
      set_property(GLOBAL PROPERTY CVDESK_TEST_PATH_${name} "${path}")
      set_property(GLOBAL APPEND PROPERTY CVDESK_TEST_PATH_NAMES ${name})
    endif()
  endwhile()
endfunction()

# Writes the paths of cvdesk_test_paths into test-paths.txt beside the
# programs; called once, when every target is known.
function(cvdesk_write_test_paths)
  get_property(names GLOBAL PROPERTY CVDESK_TEST_PATH_NAMES)
  set(content "")
  foreach(name IN LISTS names)
    get_property(path GLOBAL PROPERTY CVDESK_TEST_PATH_${name})
    string(APPEND content "${name}=${path}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/test-paths.txt CONTENT "${content}")
endfunction()
