# The control panel's full paint and hover feedback.
zem_bench(zem_panel_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_bench.cpp LIBS zem_panel zem_clock Qt6::Widgets)
