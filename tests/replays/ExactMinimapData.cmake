# Makes DATA_OUT a data folder of the built data DATA_IN whose window file
# has no wholemap key (nor the comment lines just above it): the window
# file the golden replays were recorded with, whose minimap shows the map
# from its top-left cell. The other files are links to the built ones.
file(MAKE_DIRECTORY ${DATA_OUT})
file(GLOB files LIST_DIRECTORIES false RELATIVE ${DATA_IN} ${DATA_IN}/*)
foreach(name ${files})
  if(NOT name STREQUAL "windows.dat")
    file(CREATE_LINK ${DATA_IN}/${name} ${DATA_OUT}/${name} SYMBOLIC)
  endif()
endforeach()
file(READ ${DATA_IN}/windows.dat text)
string(REGEX REPLACE "\n(#[^\n]*\n)*wholemap = [^\n]*\n" "\n" text "${text}")
file(WRITE ${DATA_OUT}/windows.dat "${text}")
