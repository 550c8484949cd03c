# The drive table (drives.ini) and the mount table that decides a drive's type.
zem_fuzz(drive_table_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/drive_table_fuzz.cpp LIBS zem_paths)
zem_fuzz(mount_table_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/mount_table_fuzz.cpp LIBS zem_paths)
