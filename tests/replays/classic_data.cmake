# Assembles CLASSIC/data: the built data folder DATA with its text files as
# they read without the keys added since the golden replays were made (the
# playfield's group control, the whole-map minimap, the sounds), so that those replays play
# against the very bytes they were made with.
file(REMOVE_RECURSE ${CLASSIC}/data)
file(MAKE_DIRECTORY ${CLASSIC})
file(COPY ${DATA} DESTINATION ${CLASSIC})

file(READ ${CLASSIC}/data/windows.dat text)
string(REGEX REPLACE "(#[^\n]*\n)*groupcontrol = [^\n]*\n" "" text "${text}")
string(REGEX REPLACE "\n(#[^\n]*\n)*wholemap = [^\n]*\n" "\n" text "${text}")
string(REGEX REPLACE "\nsound = [^\n]*" "" text "${text}")
file(WRITE ${CLASSIC}/data/windows.dat "${text}")

foreach(name tank.dat boat.dat)
  file(READ ${CLASSIC}/data/${name} text)
  string(REGEX REPLACE "\nsound(created|selected|destroyed) = [^\n]*" "" text "${text}")
  file(WRITE ${CLASSIC}/data/${name} "${text}")
endforeach()

# The sounds section closes world.dat, with its comment above it.
file(READ ${CLASSIC}/data/world.dat text)
string(REGEX REPLACE "\n(#[^\n]*\n)*\\[sounds\\]\n.*$" "" text "${text}")
file(WRITE ${CLASSIC}/data/world.dat "${text}")
