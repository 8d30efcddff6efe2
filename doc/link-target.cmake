# split_link_target(<target> <file_out> <fragment_out> <external_out>): a link's target
# as its file and its #fragment (either may be empty); external is TRUE for a link with
# a scheme (https:, mailto:), which the checks do not follow.
function(split_link_target target file_out fragment_out external_out)
    set(external FALSE)
    if(target MATCHES "^[a-zA-Z][a-zA-Z0-9+.-]*:")
        set(external TRUE)
    endif()
    set(file_part "${target}")
    set(fragment "")
    if(target MATCHES "^([^#]*)#(.*)$")
        set(file_part "${CMAKE_MATCH_1}")
        set(fragment "${CMAKE_MATCH_2}")
    endif()
    set(${file_out} "${file_part}" PARENT_SCOPE)
    set(${fragment_out} "${fragment}" PARENT_SCOPE)
    set(${external_out} ${external} PARENT_SCOPE)
endfunction()
