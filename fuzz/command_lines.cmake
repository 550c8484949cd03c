# The command lines of the TV program, the sound recorder and the tools.
if(TARGET zem_vbi_gen_options)
  zem_fuzz(command_lines_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_lines_fuzz.cpp
    LIBS zem_tv_app zem_audora_logic zem_vbi_gen_options zem_setup zem_vcard_state)
endif()
