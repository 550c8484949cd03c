zem_fuzz(skin_container_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/skin_container_fuzz.cpp LIBS zem_skin_format)
# The images past the index, through the decoders the windows use.
zem_fuzz(skin_images_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/skin_images_fuzz.cpp LIBS zem_skin)
