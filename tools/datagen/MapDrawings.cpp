// The drawings. On every map the tank starts at (5, 5) and the boat at
// (7, 7), where the creation buttons put them.
#include "MapDrawings.h"

#include <cstring>

namespace {

// The default map. The tank starts on the road out of the home base, the
// boat in the harbour below it; the harbour opens by a channel into the
// lake of the south-west, and a river leads from the lake to the east edge
// under a one-tile bridge. Roads run to three outposts; forest, hills, rock
// ridges and the bridge make narrow places where units have to wait for
// each other or go round.
const char* const kDefault[] = {
    "............TTT.........................",
    ".PPPP......TTTTT............hh..........",
    ".PPPP......TTTTT...........hhhh#....PPP.",
    ".PPPP......TTTTT..........hhhhhh#...PPP.",
    ".PPPP.......TTT............hhh......PPP.",
    "...==================================...",
    "...=...~~~..........=............=......",
    "...=.s~~~~~s........=.....T......=.#....",
    "...=.s~WWW~s........=...TTTTT....=.#....",
    "...=.s~WWW~s........=..TTTTTTT...=.#....",
    "..T=.s~~W~~s........=..TTTTTTT...=.#....",
    ".TT=.ss~W~ss.h......=.TTTTTTTTT..=.#,,,.",
    "TTT=..s~W~sshhh..PPP=..TTTTTTT...=..,,,.",
    ".TT=..s~W~ssh#hh.PPP=..TTTTTTT...=..,,,.",
    "..T=..s~W~sshhh..PPP=...TTTTT....=......",
    "...=..s~W~s..h......=.....T.hhh..=...T..",
    "...=..s~W~s.........=......hhhhh.=.TTTTT",
    "...=..s~W~s.........=.....hhhhhhh=.TTTTT",
    "...=..s~W~s.........=..,..#hhhhhh=TTTTTT",
    ".PPPP.s~W~s.........=.,,,.h####hh=.TTTTT",
    ".PPPP.s~W~ssss......=,,,,,.hhhhh.=.TTTTT",
    ".PPPPsss~~~~~sss..PPPP,,,...hhh..=...T..",
    "....ss~~~~~~~~~ss.PPPP.,.........=......",
    "...s~~~~WWWWW~~~~sPPPP...........=......",
    "..ss~~WWWWWWWWr~~ss..............=......",
    "..s~~WWWWWWWWWWr~~sssssss......ss=ssssss",
    ".ss~~WWWWWWWWWWW~~~~~~~~~ssssss~~B~~~~~~",
    ".s~~WWWWWWWWWWWWW~~ssssss~~~~~~ss=ssssss",
    ".s~~WWWWWWWWWWWWW~~s.....ssssss..=......",
    ".s~~WWWWsssWWWWWW~~s...mmm.......=......",
    ".s~~WWWWsssWWWWWW~~ss..mmm.......=......",
    ".s~~WWWWsssWWWWWW~~~ss.mmm.......=......",
    ".ss~~WWWWWWWWWWWW~~~~s...........=......",
    "..s~rWWWWWWWWWWWWWW~~s...T....PPP=PPP...",
    "..ss~~WWWWWWWWWWWWWW~~sTTTTT..PPP=PPP...",
    "...s~~~~WWWWW~~WWWWW~s.TTTTT..PPP=PPP...",
    "....ss~~~~~~~~~WWWWW~sTTTTTTT.PPP=PPP...",
    ".....sss~~~~~ss~WWW~ss.TTTTT.....=......",
    ".......ssssssssss~sss..TTTTT.....=......",
    ".................s.......T.......=......",
};

// Islands: nine islands in open sea, ringed by shallows; banks of shallow
// water strewn with reefs run between some of them. The tank has its home
// island; the boat sails from the harbour in its south to every other.
const char* const kIslands[] = {
    "W~~~~ssss~~~~~WWWWWWWWWWWWWWWWWWWWWWWWWWWW~~~~~r~~~WWWWWWWWWWWWW",
    "~~~sss..ss~~~~~WWWWWWWWWWWWWWWWWWWWWWWWWW~~r~~~~~~~~WWWWWWWWWWWW",
    "~~ss.....ss~r~~WWWWWWWWWWWWWWWWWWWWWWWWW~~~~~~sss~~~WWWWWWWWWWWW",
    "~ss.......s~~~~WWWWWWWWWWWWWWWWWWWWWWWWW~r~~sssssss~~WWWWWWWWWWW",
    "~s.=......s~~~WWWWWWWWWWWWWWWWWWWWWWWWWW~~~ss.....s~~~WWWWWWWWWW",
    "~s.===....s~~~WWWWWWWW~~~~~WWWWWWWWWWWWW~~~s......ss~~~WWWWWWWWW",
    "~ss...sssss~~~WWWWWWW~~~~~~~~WWWWWWWWWW~~~ss.......ss~~~WWWWWWWW",
    "~~ss..s~~~~~~~WWWWWW~~~ssss~~~WWWWWWWWW~~~s...TT....ss~~~WWWWWWW",
    "~~~s..s~~~~~~WWWWWW~~~ss..ss~~~WWWWWW~~~~~s...TTT....s~~~WWWWWWW",
    "~~~ssss~~~~~~WWWWW~~~ss....ss~~WWWW~~~rr~~s..TTTTT...s~~~WWWWWWW",
    "W~~~~~~~~~~~WWWWWW~~ss......ss~~W~~~rr~r~~s...TTTT...s~~~WWWWWWW",
    "W~~~~~~~~~~WWWWWW~~ss........s~~~~~~~~~~~~s....TTT...s~~~WWWWWWW",
    "WWW~~~~~~~WWWWWW~~~s....hh...s~~~~~~~~~~~~ss....T...ss~~WWWWWWWW",
    "WWWWWW~~~WWWWWWW~~~s...hhhh..s~~~r~~~~~W~~~ss.......s~~~WWWWWWWW",
    "WWWWWWWWWWWWWWWW~~~s....h....s~~~~~~~WWW~~~~ss.....ss~~~WWWWWWWW",
    "WWWWWWWWWWWWWWWWW~~ss........s~~~~~WWWWWW~~~~ss..sss~~~WWWWWWWWW",
    "WWWWWWWWWWWWWWWWW~~~ss.....sss~~~WWWWWWWWW~~~~ssss~~~~WWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWW~~~sssssss~~~~WWWWWWWWWWWW~~~~~~~~~WWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWW~~~~~~~~~~~WWWWWWWWWWWWWWW~~~~~~WWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWW~~~~~~~~WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWW~~~~~WWWWWWWWWWWWWWWWWW~~~~~~~WWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWW~~~~~~~~WWWWWWWWWWWWWW~~~~~~~~~~WWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWW~~~ssss~~~~WWWWWWWWWWW~~~~~~~~~~~~~WWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWW~~ss..sss~~~WWWWWWWWW~~~~ssssss~~r~WWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWW~~s.....ss~~WWWWWWWWW~~sss....ss~~~~WWWWWWWWW~~~~~WWWWWWW",
    "WWWWWWW~~s......s~~~WWWWWWW~~~s.......ss~r~WWWWWWWW~~~~~~~~WWWWW",
    "WWWWWWW~~s......ss~~~WWWWWW~~ss........s~~~WWWWWWW~~sssss~~WWWWW",
    "WWWWWWW~~s...h...s~~~~~~~~~~~s....T....s~~~~WWWWW~~ss...ss~~WWWW",
    "WWWWWWW~~ss......s~~~r~~~r~~~s...TTTT..s~~~~WWWW~~ss.....ss~WWWW",
    "WWWWWWW~~~s.....ss~r~rr~r~~~~s..TTTTT..ss~r~~WWW~~s.......s~~WWW",
    "WWWWWWWW~~sss..ss~~~~~r~r~r~~s..TTTTT...s~~~~W~~~~s...h...s~~WWW",
    "WWWWWWWW~~~~ssss~~~W~~~~~~~~~s..TTTTT...s~~~~~~r~~s...T...s~~WWW",
    "WWWWWWWWW~~~~~~~~WWWWWWWW~~~~s...TThT..ss~~~~r~r~~s.......s~~WWW",
    "WWWWWWWWWWW~~~~WWWWWWWWWWW~~~s....hT...s~~~~~rr~~~ss.....ss~WWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWW~~~ss........s~~~~~~~~~~~ss...ss~~WWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWW~~~ss......ss~~~r~~~~W~~~sssss~~WWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWW~~~~sss...ss~~r~~~WWWWW~~~~~~~~WWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWW~~~~~sssss~~~~~WWWWWWWWWW~~WWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWW~~~~~~~~~~~~WWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWW~~~WWWWWWWWWWWWWW~~~~~~~~~WWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWW~~~~~~WWWWWWWWWWWWWW~~~WWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWW~r~~r~~~WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWW~~~~~~~~~~rr~~~WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWW~~~~~~~~~~~~~~~~~~WWWW~~~~~~WWWWWWWWWWWWWWW~~~WWWWWWWWWWWW",
    "WWWWW~~~sssss~~~~~r~r~~~~~~~~~~~~~~WWWWWWWWWWWW~~~~~~~~WWWWWWWWW",
    "WWWW~~sss...ss~~W~~~~~~~r~~~sssss~~~WWWWWWWWWW~~~sss~~~~~WWWWWWW",
    "WWWW~~s......ss~~WW~~~r~~~sss...ss~~~WWWWWWWWW~~sssssss~~~WWWWWW",
    "WWW~~ss.......s~~~WWW~~~~ss......ss~~WWWWWWWW~~ss.....sss~~WWWWW",
    "WWW~~s...Th...ss~~WWWW~r~s........ss~~WWWWWWW~~s........ss~~WWWW",
    "WWW~~s...TTh...s~~WWWW~~~s...TT....ss~~WWWWWW~ss...h.....s~~WWWW",
    "WWW~~s..TTTh...s~~~WWW~~~s..TTTT....s~~WWWWW~~s...Thhh...ss~~WWW",
    "WWW~~s...TTh...s~~~WWW~~~s..TTTTT...s~~WWWWW~~s...hhhhT...s~~WWW",
    "WWW~~s.........s~~WWWW~~~s...TTTT...s~~WWWWW~~s...hhhT....s~~WWW",
    "WWW~~ss.......ss~~WWWW~~~s....TT....s~~WWWWW~~ss...h.....ss~~WWW",
    "WWWW~~ss....sss~~WWWWWW~~ss........ss~~WWWWW~~~s........ss~~WWWW",
    "WWWWW~~ssssss~~~WWWWWWW~~~ss......ss~~WWWWWWW~~ss.....sss~~~WWWW",
    "WWWWWW~~~~~~~~~WWWWWWWWW~~~sss...ss~~~WWWWWWWW~~sssssss~~~~WWWWW",
    "WWWWWWW~~~~~~WWWWWWWWWWWWW~~~sssss~~~WWWWWWWWWW~~~~~~~~~~WWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWW~~~~~~~~~WWWWWWWWWWWW~~~~~~WWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWW~~~~~~WWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
};

// The pass: a range of hills and rock across the middle with one pass,
// which the road from the home base takes south; a lake in the north-west
// feeds a river that runs east and then south through the range, under
// the bridges of the roads.
const char* const kPass[] = {
    "...............,,..TTT.....TTTT..,,,,,..TTT................TTT..",
    ".PPP...........,,..TTT......T....,,,,,..........................",
    ".PPP======================================================......",
    ".PPP.=...........ssTTTTTT.....=..............T.....TT....=......",
    ".....=....s......sTTTTTTTT....=.......mmmmm..T.....TTT..P=P....T",
    ".....=ssssssssssssTTTTTTTT....=.......mmmmm..T.....TTT..PPP.....",
    "......ss~~~~~~~ssssTTTTTT.....=....T..mmmmm..T.....TTT..PPP.....",
    ".....ss~~~~~~~~~ssssTTTTT.....=....T...mmmm..T.....TTT........,,",
    "....ss~~~~WWW~~~~sssTTTTT.....=...sTs....mm..T....TTTT.......,,,",
    "....s~~~WWWWWWW~~~ssTTTTT.....=...sTs............TTTTT..........",
    "....s~~~WWWWWWW~~~ssTTTTss....=...sssss........TTTTTTTT.........",
    "TT..s~~WWWWWWWWW~~ssTTTsss..ss=ssssssss......sTTTTTTTTT........T",
    "TTsss~~~WWWWWWW~~~ssTTsssssss~B~~~~~~~ssss...sTTTTTTTTTT......TT",
    "TTsss~~~WWWWWWW~~~ssssssss~~~~B~~~~~~~~~~sssssssssTTTTTT......TT",
    ".sssss~~~~WWW~~~~sssssss~~~~~~B~~~~~~~~~~~~sssssssTTTTTTT.....TT",
    "..sssss~~~~~~~~~~ssss~~~~~~~~s=sssssss~~~~~~~~~~ssTTTTTTTTT....T",
    "..sTssss~~~~~~~~~ss~~~~~~~ssss=.....sssss~~~~~~~ssTTTTTTTTT....T",
    "..ssTssssssss~~~~~~~~~~~sss...=.....sssssss~~~~~ssTTTTTTTT......",
    "...sss...ssss~~~~~~~~ssss.....=....sshhssssss~~~ssTTTTTTT.......",
    ".........ssss~~~~~~sss........=....hhhhhhssss~~~ssTTTTTTT.......",
    ".........sTss~~~ssss........T.=...hhhhhhhhhss~~~ssTTTThhTT......",
    "..........ssssssss..........T.=..hhhh###hhhss~~~s.TT##hhhTT.....",
    "....T.......ssss............T.=..hhh#####hhss~~~s.hh##hhhh......",
    "..TTTT...............TTTTT..T.=..hh######hhss~~~sshh###hhhhh....",
    "..TTTT.............TTTTTT.....=..h#######hhss~~~sshh####hhhhh...",
    "..TTTT.............TTT........=..########hhss~~~sshh######hhhhh.",
    "....TT........................=..########hhss~~~sshh#######hhhhh",
    "...........................h..=..########hhss~~~sshh#########hhh",
    "hh.......................hhh..=..########hhss~~~sshh###########h",
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhh..=.h########hhss~~~sshhh###########",
    "hhhhhhhhhhhhhhhhhhhhhhhhhhh#..=hh#######hhhss~~~sshhhhhh########",
    "###hh#######hhhhhhhhhhhhh###.h=hh#####hhhhhss~~~sshhhhhhhh######",
    "############################hh=hh###hhhhhTsss~~~ssss..hhhhh#####",
    "############################hh=h.##hhhhTTT..s~~~s........hhhh###",
    "############################..=..hhhhTTTTT..s~~~s.........hhhh##",
    "h###########################..=..hh..TTTTT..s~~~s...........hhhh",
    "hhh#########################..=..h.....TTT..s~~~s............hhh",
    "hhhhhhhhh###hhhhhhhhhhhhhhhh..=........TTT..s~~~s..............h",
    "TTThhhhhhhhhhhhhhhhhhhhhhhhh..=.............s~~~s.......T.......",
    "TTTTT.....hhhhhhhhhhhhhhh.....=,,...T.......s~~~s.......TT......",
    "TTT.=========================================BBB==========T.....",
    "TTT..=........................=,,..TT.......s~~~s.....T=TTTTT...",
    ".....=........................=.............s~~~s.....T=TTTTTT..",
    ".....=........................=.............s~~~s....TT=TTTTTT..",
    ",,...=.....TTTTTTT....mmmmm...=..........ssss~~~s....TT=TTTTTTT.",
    ",,...=..TTTTTTTTTT....mmmmm...=..........sTss~~~s.....T=TTTTTT..",
    ",,...=.TTTTTTTTTTTT...mmmmm...=.........TTTss~~~s.....T=TTTT....",
    ",,...=.TTTTTTTTTTTT...mmmmm...=.......TTTTTss~~~s......=TTT.....",
    ".....=.TTTTTTTTTTTT...mmmmm...=......TTTTTTss~~~ss.....=......,,",
    ".....=TTTTTTTTTTTTT...........=......TTTTTTss~~~ssss...=......,,",
    "TT...=TTTTTTTTTTTTT........PPP=....TTTTTTTTss~~~ssTs...=........",
    "TTTTT=TTTTTTTTTTTT.........PPP=.TTTTTTTTTTTss~~~ssTTTT.=........",
    "TTTTT=TTTTTTTTTTTT......T..PPP=.TTTTTTTTTTTss~~~ssTTTT.=.......T",
    "TTTTT=..TTTTTTTTTT......T.....=.TTTTTTTTTTTss~~~ssTTTT.=........",
    "TT...=...TTTTTTTT......TT.....=.TTTTTTTTTTTss~~~ssTTTT.=....,...",
    "T....=....TTTTTTT......TTTTTTT=TTTTTTTTTTTTss~~~ssTTTT.=....,,,,",
    "T...PPP...TTTTTTTT.....TTTTTTT=TTTTTTTTTTTTss~~~ssTT...=....,,,,",
    "T...PPP....TTTTTT......TTTTTTT=...TTTTTTTTTss~~~ssss...=....,...",
    "TT..PPP................TTTTTT.=.........TTTss~~~s.....PPP.......",
    "TT....................TTTTT.............TTTss~~~s.....PPP......T",
    "TT....................TTTTT.............TTTss~~~s.....PPP......T",
    "TTTTTT....................................sss~~~s..............T",
    "TTTTTT..,,,.................................s~~~s...............",
    "TTTTTT..,,,............,,,............,,,...s~~~s...............",
};

// Each row pairs a drawing with the size it is typed in. The rows member is a bare pointer that
// carries no length, so width and height are all a reader has to go by. A line added to a drawing
// stays unread until the height here is raised, and a height larger than the array would send a
// reader past its end. Keep "default" first, because MapDrawings() promises that order and no flag
// marks the default. In each drawing rows[5][5] is '=' and rows[7][7] is '~', counting from 0, so
// the tank starts on road and the boat in shallow water; a new drawing needs the same at those two
// cells.
const MapDrawing kDrawings[] = {
    {"default", "Dunmarch default map: home base north-west, lake south-west, river east", 40, 40, kDefault},
    {"islands", "Islands: nine islands in open sea, the boat's map", 64, 64, kIslands},
    {"pass", "The pass: hills, rock and a river across the tank's way", 64, 64, kPass},
};

}  // namespace

// Gives a view of the table, not a copy. The table has static storage and is never changed, so the
// span and the strings reached through it stay valid for the whole run, and the caller frees
// nothing. The first element is the default map, so a caller can take it without knowing its name.
// The elements are the same objects FindMapDrawing points to: a pointer from there minus data() of
// this span is the drawing's index, 2 for "pass".
std::span<const MapDrawing> MapDrawings()
{
    // The array converts to a span that takes its length, 3 here, from the array's type. A drawing
    // added to kDrawings is therefore counted without a second number to keep in step. This works
    // only while kDrawings is a real array; a plain pointer to the table would have lost the
    // length. It must also stay outside the function, since a span over a local array would dangle
    // once the function returned.
    return kDrawings;
}

// Looks a drawing up by its short name, not by its title. The name must be a zero-terminated
// string and not null, since it goes straight to strcmp. The match is exact, including case:
// "pass" finds the third drawing, "Pass" and "pas" find none. The result points into the static
// table, so it stays valid for the whole run and must not be deleted. The caller keeps no claim on
// the name it passed in, which is read only during the call.
const MapDrawing* FindMapDrawing(const char* name)
{
    // The loop variable has to be a reference: its address is what the caller receives, and with a
    // copy per step that address would be dead after the return. strcmp compares the letters,
    // where == on two char pointers would compare addresses and miss an equal name stored
    // elsewhere. The scan goes in table order and stops at the first match: for "islands" it
    // passes "default" and returns the address of element 1. Names should therefore be unique; a
    // second drawing with a name already taken would still show up in MapDrawings() but could not
    // be found here.
    for (const MapDrawing& drawing : kDrawings)
        if (std::strcmp(drawing.name, name) == 0) return &drawing;
    // Reached only after every name has been compared without a match. An unknown name does not
    // fall back to the default map, so a mistyped name can be told apart from a request for
    // "default". The caller has to test for null before it reads the title, size or rows.
    return nullptr;
}
