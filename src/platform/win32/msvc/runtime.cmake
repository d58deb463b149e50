# The Visual C++ flavour's runtime layer, standing in for Microsoft's runtime, which is
# not available to this build (included from src/CMakeLists.txt):
#   qvcore_msvc_runtime          objects every module of this ABI needs (initialiser
#                                tables, exit table, new and delete, the ABI's support,
#                                the formatters, the stack cookie, the guard's call
#                                pointers, the load configuration); linked into the DLL
#                                with dll_entry.cpp
#   qvcore_msvc_dll_runtime      the same with the DLL entry point, for test-only DLLs
#   qvcore_msvc_program_runtime  the same with a console program's entry point and the
#                                stream formatters, for the programs this build makes in
#                                this ABI (tests, the demo, the consumers)
# A Visual C++ host links Microsoft's runtime instead; none of these is installed.
set(QV_MSVC_RUNTIME_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(qvcore_msvc_runtime OBJECT
  ${QV_MSVC_RUNTIME_DIR}/abi_support.cpp ${QV_MSVC_RUNTIME_DIR}/control_flow_guard.cpp
  ${QV_MSVC_RUNTIME_DIR}/exit_table.cpp ${QV_MSVC_RUNTIME_DIR}/format.cpp
  ${QV_MSVC_RUNTIME_DIR}/heap.cpp ${QV_MSVC_RUNTIME_DIR}/initializers.cpp
  ${QV_MSVC_RUNTIME_DIR}/load_config.cpp ${QV_MSVC_RUNTIME_DIR}/security_cookie.cpp
  ${QV_MSVC_RUNTIME_DIR}/type_info.cpp)
target_link_libraries(qvcore_msvc_runtime PRIVATE qvcore_layer_options)
set_source_files_properties(${QV_MSVC_RUNTIME_DIR}/type_info.cpp PROPERTIES COMPILE_OPTIONS "${QV_NO_RTTI}")

add_library(qvcore_msvc_dll_runtime STATIC $<TARGET_OBJECTS:qvcore_msvc_runtime>
                                           ${QV_MSVC_RUNTIME_DIR}/dll_entry.cpp)
target_link_libraries(qvcore_msvc_dll_runtime PRIVATE qvcore_layer_options)
target_link_options(qvcore_msvc_dll_runtime INTERFACE LINKER:/entry:_DllMainCRTStartup)

add_library(qvcore_msvc_program_runtime STATIC
  $<TARGET_OBJECTS:qvcore_msvc_runtime> ${QV_MSVC_RUNTIME_DIR}/program/program_entry.cpp
  ${QV_MSVC_RUNTIME_DIR}/program/program_stdio.cpp)
target_link_libraries(qvcore_msvc_program_runtime PRIVATE qvcore_layer_options)
