function(zorvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(ZORVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# With the sanitizers' instrumentation GCC reports uninitialised reads inside
# std::variant that cannot happen, and takes the allocation counters' replaced
# operator new/delete (malloc and free underneath) for mismatched pairs; keep
# both warnings for the other builds.
if(ZORVIK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-maybe-uninitialized -Wno-mismatched-new-delete)
endif()
