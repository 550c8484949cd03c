# Readers of FREQ.tbl and ChGroup.dta.
zem_fuzz(channels_freq_table_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/channels_freq_table_fuzz.cpp
  LIBS zem_channels)
zem_fuzz(channels_groups_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/channels_groups_fuzz.cpp
  LIBS zem_channels zem_fake_driver)
