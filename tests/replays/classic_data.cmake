# Assembles CLASSIC/data: the built data folder DATA with its window file as
# it reads without group control, so that the golden replays recorded on
# one-unit selection play against the very bytes they were made with.
file(REMOVE_RECURSE ${CLASSIC}/data)
file(MAKE_DIRECTORY ${CLASSIC})
file(COPY ${DATA} DESTINATION ${CLASSIC})
file(READ ${CLASSIC}/data/windows.dat text)
string(REGEX REPLACE "(#[^\n]*\n)*groupcontrol = [^\n]*\n" "" text "${text}")
file(WRITE ${CLASSIC}/data/windows.dat "${text}")
