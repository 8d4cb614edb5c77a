// The PCG pattern table and its drawing.
#include "pcgtest.h"

#include <cmath>
#include <cstring>

#include "sys.h"

// The patterns.  Each picture shows a pattern's 64 dots by colour, the
// planes blue, red and green each one bit of it: . black, b blue, r red,
// m magenta, g green, c cyan, y yellow, w white.  Two-cell things (sprites,
// structures, mines) have their left cells at code n and their right cells
// at n + 0x10, so each half stands in its own group below.
const PCG_DATA g_pcg_data[PCG_COUNT] = {
    // Blank; the trail of a vertical shot; the sparks where a downward and an
    // upward shot end, brightest on the side they hit.
    //   00       11       14       15
    //   ........ ........ ........ .yywwwy.
    //   ........ ...ww... ........ yy.ywyy.
    //   ........ ...ww... ...w.... .y.yyy..
    //   ........ ...ww... .w.y..w. ..y.yy..
    //   ........ ........ ..y.yy.. .w.y..w.
    //   ........ ...ww... .y.yyy.. ...w....
    //   ........ ...ww... yy.ywyy. ........
    //   ........ ...ww... .yywwwy. ........
    {0x00, "0000000000000000 0000000000000000 0000000000000000"},
    {0x11, "0018181800181818 0018181800181818 0018181800181818"},
    {0x14, "000010420000081c 000010522c5cde7e 000010522c5cde7e"},
    {0x15, "1c08000042100000 7ede5c2c52100000 7ede5c2c52100000"},

    // Blank; the trails of the slanted and level shots.
    //   20       21       22       23
    //   ........ ........ ........ ........
    //   ........ ww...... ........ ......ww
    //   ........ .ww..... ........ .....ww.
    //   ........ ..ww.... .www.www ....ww..
    //   ........ ........ .www.www ........
    //   ........ ....ww.. ........ ..ww....
    //   ........ .....ww. ........ .ww.....
    //   ........ ......ww ........ ww......
    {0x20, "0000000000000000 0000000000000000 0000000000000000"},
    {0x21, "00c06030000c0603 00c06030000c0603 00c06030000c0603"},
    {0x22, "0000007777000000 0000007777000000 0000007777000000"},
    {0x23, "0003060c003060c0 0003060c003060c0 0003060c003060c0"},

    // Sparks where a shot ends (0x24-0x2A, heaviest on the side it hit; 0x27 a
    // burnt-out shot or two shots met) and the pieces of an explosion, whose
    // fire is massed towards the burst's centre: 2A 2B 26 / 2C 2F 2D / 28 2E 24.
    //   24       25       26       27       28       29       2A       2B
    //   rrrrry.w .y...... .......w ...w.... w.yrrrrr ......y. w....... .w....y.
    //   rrrrry.. yyy.w... .w..y... .w.y.w.. ..yrrrrr ...w.yyy ...y..w. y..y....
    //   rrrrryy. y..y.... ..yy..y. ..yyy... .yyrrrrr ....y..y .y..yy.. ..y.yy.w
    //   yrrryy.. wyy.yw.. .yyyy... wyywyyw. ..yyrrry ..wy.yyw ...yyyy. .yyyyyy.
    //   .yyyy... wwyy.... yrrryy.. ..yyy... ...yyyy. ....yyww ..yyrrry yyrrrryy
    //   ..yy..y. wyyy.... rrrrryy. .w.y.w.. .y..yy.. ....yyyw .yyrrrrr rrrrrrrr
    //   .w..y... yy..w... rrrrry.. ...w.... ...y..w. ...w..yy ..yrrrrr rrrrrrrr
    //   .......w ........ rrrrry.w ........ w....... ........ w.yrrrrr rrrrrrrr
    //   2C       2D       2E       2F
    //   .y..yrrr rrry..y. rrrrrrrr rrrrrrrr
    //   w..yyrrr rrryy..w rrrrrrrr rrrrrrrr
    //   ..yyrrrr rrrryy.. rrrrrrrr rrrrrrrr
    //   .y.yrrrr rrrry.y. yyrrrryy rrrrrrrr
    //   ..yyrrrr rrrryy.. .yyyyyy. rrrrrrrr
    //   ..yyrrrr rrrryy.. ..y.yy.w rrrrrrrr
    //   y..yyrrr rrryy..y y..y.... rrrrrrrr
    //   ..w.yrrr rrry.w.. .w....y. rrrrrrrr
    {0x24, "0100000000004001 fdfcfefc78324801 0504068c78324801"},
    {0x25, "00080084c0800800 40e890ecf0f0c800 40e890ecf0f0c800"},
    {0x26, "0140000000000001 01483278fcfefcfd 014832788c060405"},
    {0x27, "1044009200441000 105438fe38541000 105438fe38541000"},
    {0x28, "8000000000000280 bf3f7f3f1e4c1280 a02060311e4c1280"},
    {0x29, "0010002103011000 021709370f0f1300 021709370f0f1300"},
    {0x2A, "8002000000000080 80124c1e3f7f3fbf 80124c1e316020a0"},
    {0x2B, "4000010000000000 42902d7effffffff 42902d7ec3000000"},
    {0x2C, "0080000000000020 4f9f3f5f3f3f9f2f 4898305030309828"},
    {0x2D, "0001000000000004 f2f9fcfafcfcf9f4 12190c0a0c0c1914"},
    {0x2E, "0000000000010040 ffffffff7e2d9042 000000c37e2d9042"},
    {0x2F, "0000000000000000 ffffffffffffffff 0000000000000000"},

    // The player, facing left, left column: top row aiming up, level, down;
    // bottom row standing or in the air (43-45), walking (46, 47), crouched
    // (48, the whole figure).
    //   40       41       42       43       44       45       46       47
    //   .yy..... ........ ........ .....ccc .....ccc .....ccc .....ccc .....ccc
    //   ..yy..ww ......ww ......ww ......cc .....cc. .....ccc ....ccc. .....cc.
    //   ...yy.ww ......ww ......ww .......c .....cc. ....cccc ....cc.. .....cc.
    //   ....yyyy ...yyyyy ......yy ........ .....cc. ....ccc. ...cc... ....cc..
    //   ......yy ...yyyyy ....yyyy ........ .....cc. ...ccc.. ...cc... ....cc..
    //   ......yy ...yyyyy ...yy.yy ........ .....cc. ..www... ..cc.... ....cc..
    //   .....cbb .....cbb ..yy.cbb ........ ....www. ..www... .www.... ...www..
    //   ......cc ......cc .yy...cc ........ ....www. ........ .www.... ...www..
    //   48
    //   ......ww
    //   ...yyyyy
    //   ...yyyyy
    //   .....cbb
    //   ....cccc
    //   ...cc...
    //   ..www...
    //   ..www...
    {0x40, "0003030000000703 60331b0f03030000 60331b0f03030403"},
    {0x41, "0003030000000703 0003031f1f1f0000 0003031f1f1f0403"},
    {0x42, "0003030000000703 000303030f1b3060 000303030f1b3463"},
    {0x43, "0703010000000000 0000000000000000 0703010000000000"},
    {0x44, "0706060606060e0e 0000000000000e0e 0706060606060e0e"},
    {0x45, "07070f0e1c383800 0000000000383800 07070f0e1c383800"},
    {0x46, "070e0c1818307070 0000000000007070 070e0c1818307070"},
    {0x47, "0706060c0c0c1c1c 0000000000001c1c 0706060c0c0c1c1c"},
    {0x48, "030000070f183838 031f1f0000003838 031f1f040f183838"},

    // The player's shots flying up-left, left, down-left.
    //   49       4A       4B
    //   ........ ........ ........
    //   .ww..... ........ .....rr.
    //   .wwy.... .....r.. ....yyr.
    //   ..yyy... .wwyyyyr ...yyy..
    //   ...yyy.. .wwyyyyr ..yyy...
    //   ....yyr. .....r.. .wwy....
    //   .....rr. ........ .ww.....
    //   ........ ........ ........
    {0x49, "0060600000000000 006070381c0e0600 006070381c0c0000"},
    {0x4A, "0000006060000000 0000047f7f040000 0000007e7e000000"},
    {0x4B, "0000000000606000 00060e1c38706000 00000c1c38706000"},

    // The player, right column.
    //   50       51       52       53       54       55       56       57
    //   ........ ........ ........ ccc..... ccc..... ccc..... ccc..... ccc.....
    //   ww...... ww...... ww...... ccc..... .cc..... cc...... .ccc.... cc......
    //   wwbb.... wwbb.... wwbb.... cccc.... .cc..... c....... ..cc.... cc......
    //   yyybb... yyybb... yyybb... .ccc.... .cc..... ........ ...cc... .cc.....
    //   yyybb... yyybb... yyybb... ..ccc... .cc..... ........ ...cc... ..cc....
    //   yyybb... yyybb... yyybb... ...www.. .cc..... ........ ....cc.. ..cc....
    //   bbcbb... bbcbb... bbcbb... ...www.. .www.... ........ ...www.. .www....
    //   cc...... cc...... cc...... ........ .www.... ........ ...www.. .www....
    //   58
    //   ww......
    //   yyybb...
    //   yyybb...
    //   bbcbb...
    //   cccc....
    //   ...cc...
    //   ..www...
    //   ..www...
    {0x50, "00c0f0181818f8c0 00c0c0e0e0e00000 00c0c0e0e0e020c0"},
    {0x51, "00c0f0181818f8c0 00c0c0e0e0e00000 00c0c0e0e0e020c0"},
    {0x52, "00c0f0181818f8c0 00c0c0e0e0e00000 00c0c0e0e0e020c0"},
    {0x53, "e0e0f070381c1c00 00000000001c1c00 e0e0f070381c1c00"},
    {0x54, "e060606060607070 0000000000007070 e060606060607070"},
    {0x55, "e0c0800000000000 0000000000000000 e0c0800000000000"},
    {0x56, "e0703018180c1c1c 0000000000001c1c e0703018180c1c1c"},
    {0x57, "e0c0c06030307070 0000000000007070 e0c0c06030307070"},
    {0x58, "c01818f8f0183838 c0e0e00000003838 c0e0e020f0183838"},

    // The carrier's top row: nose, the pilot in the seat, tail fin.
    //   69       6A       6B       6C
    //   ........ ..cccccc cccccc.. ......ww
    //   ........ .c....ww ww....c. .....wcc
    //   .......c c.....ww wwbb...c ....wccb
    //   ......cc c..yyyyy yyybb..c ...wccbb
    //   .....ccb c..yyyyy yyybb..c ..wccbbb
    //   ....ccbb c....cbb bbcbb..c .wccbbbb
    //   ...ccbbb c.....cc cc.....c wccbbbbb
    //   ..wwwwww wwwwwwww wwwwwwww wwwwwwww
    {0x69, "00000103070f1f3f 000000000000003f 00000103060c183f"},
    {0x6A, "3f438380808783ff 0003031f1f0000ff 3f43839f9f8483ff"},
    {0x6B, "fcc2f11919f9c1ff 00c0c0e0e00000ff fcc2c1e1e121c1ff"},
    {0x6C, "03070f1f3f7fffff 03040810204080ff 03070e1c3870e0ff"},

    // The carrier's hull.
    //   79       7A       7B       7C
    //   .bbbbbbb bbbbbbbb bbbbbbbb bbbbbbb.
    //   bbcbbcbb cbbcbbcb bcbbcbbc bbcbbbbb
    //   bbbbbbbb bbbbbbbb bbbbbbbb bbbbbbbb
    //   cccccccc cccccccc cccccccc cccccccc
    //   bbbbbbbb bbbbbbbb bbbbbbbb bbbbbbbb
    //   .bbbbbbb bbbbbbbb bbbbbbbb bbbbbbb.
    //   ..ww..ww ........ ........ ww..ww..
    //   .yryyry. ........ ........ .yryyry.
    {0x79, "7fffffffff7f3300 000000000000337e 002400ff0000335a"},
    {0x7A, "ffffffffffff0000 0000000000000000 009200ff00000000"},
    {0x7B, "ffffffffffff0000 0000000000000000 004900ff00000000"},
    {0x7C, "fefffffffffecc00 000000000000cc7e 002000ff0000cc5a"},

    // The light enemy, facing right, left column (frames as the player's).
    //   80       81       82       83       84       85       86       87
    //   .......g .......g .......g .....ggg .....ggg .....ggg .....ggg .....ggg
    //   ......ww ......ww ......ww .....ggg .....gg. ......gg ....ggg. ......gg
    //   ....bbww ....bbww ....bbww ....gggg .....gg. .......g ....gg.. ......gg
    //   ...bbggg ...bbggg ...bbggg ....ggg. .....gg. ........ ...gg... .....gg.
    //   ...bbggg ...bbggg ...bbggg ...ggg.. .....gg. ........ ...gg... ....gg..
    //   ...bbggg ...bbggg ...bbggg ..www... .....gg. ........ ..gg.... ....gg..
    //   ...bbgbb ...bbgbb ...bbgbb ..www... ....www. ........ ..www... ....www.
    //   ......gg ......gg ......gg ........ ....www. ........ ..www... ....www.
    //   88
    //   ......ww
    //   ...bbggg
    //   ...bbggg
    //   ...bbgbb
    //   ....gggg
    //   ...gg...
    //   ...www..
    //   ...www..
    {0x80, "00030f1818181b00 0003030000000000 0103030707070403"},
    {0x81, "00030f1818181b00 0003030000000000 0103030707070403"},
    {0x82, "00030f1818181b00 0003030000000000 0103030707070403"},
    {0x83, "0000000000383800 0000000000383800 07070f0e1c383800"},
    {0x84, "0000000000000e0e 0000000000000e0e 0706060606060e0e"},
    {0x85, "0000000000000000 0000000000000000 0703010000000000"},
    {0x86, "0000000000003838 0000000000003838 070e0c1818303838"},
    {0x87, "0000000000000e0e 0000000000000e0e 070303060c0c0e0e"},
    {0x88, "0318181b00001c1c 0300000000001c1c 030707040f181c1c"},

    // Enemy shots flying up-left, left, down-left, down: a glowing ball with
    // its tail behind it.
    //   89       8A       8B       8C
    //   ........ ........ .......r ...rr...
    //   ...mm... ...mm... ...mm.r. ...mm...
    //   ..mwwm.. ..mwwm.. ..mwwm.. ..mwwm..
    //   .mwwwwm. .mwwwwmr .mwwwwm. .mwwwwm.
    //   .mwwwwm. .mwwwwmr .mwwwwm. .mwwwwm.
    //   ..mwwm.. ..mwwm.. ..mwwm.. ..mwwm..
    //   ...mm.r. ...mm... ...mm... ...mm...
    //   .......r ........ ........ ........
    {0x89, "00183c7e7e3c1800 00183c7e7e3c1a01 0000183c3c180000"},
    {0x8A, "00183c7e7e3c1800 00183c7f7f3c1800 0000183c3c180000"},
    {0x8B, "00183c7e7e3c1800 011a3c7e7e3c1800 0000183c3c180000"},
    {0x8C, "00183c7e7e3c1800 18183c7e7e3c1800 0000183c3c180000"},

    // The light enemy, right column.
    //   90       91       92       93       94       95       96       97
    //   .....gg. ........ ........ ggg..... ggg..... ggg..... ggg..... ggg.....
    //   wr..gg.. wr...... wr...... gg...... .gg..... ggg..... .ggg.... .gg.....
    //   ww.gg... ww...... ww...... g....... .gg..... gggg.... ..gg.... .gg.....
    //   gggg.... ggggg... gg...... ........ .gg..... .ggg.... ...gg... ..gg....
    //   gg...... ggggg... gggg.... ........ .gg..... ..ggg... ...gg... ..gg....
    //   gg...... ggggg... gg.gg... ........ .gg..... ...www.. ....gg.. ..gg....
    //   bbg..... bbg..... bbg.gg.. ........ .www.... ...www.. ....www. ..www...
    //   gg...... gg...... gg...gg. ........ .www.... ........ ....www. ..www...
    //   98
    //   ww......
    //   ggggg...
    //   ggggg...
    //   bbg.....
    //   gggg....
    //   ...gg...
    //   ...www..
    //   ...www..
    {0x90, "0080c0000000c000 00c0c00000000000 068cd8f0c0c020c0"},
    {0x91, "0080c0000000c000 00c0c00000000000 0080c0f8f8f820c0"},
    {0x92, "0080c0000000c000 00c0c00000000000 0080c0c0f0d82cc6"},
    {0x93, "0000000000000000 0000000000000000 e0c0800000000000"},
    {0x94, "0000000000007070 0000000000007070 e060606060607070"},
    {0x95, "00000000001c1c00 00000000001c1c00 e0e0f070381c1c00"},
    {0x96, "0000000000000e0e 0000000000000e0e e0703018180c0e0e"},
    {0x97, "0000000000003838 0000000000003838 e060603030303838"},
    {0x98, "c00000c000001c1c c000000000001c1c c0f8f820f0181c1c"},

    // Enemy shots flying up-right, right, down-right, up.
    //   99       9A       9B       9C
    //   ........ ........ r....... ........
    //   ...mm... ...mm... .r.mm... ...mm...
    //   ..mwwm.. ..mwwm.. ..mwwm.. ..mwwm..
    //   .mwwwwm. rmwwwwm. .mwwwwm. .mwwwwm.
    //   .mwwwwm. rmwwwwm. .mwwwwm. .mwwwwm.
    //   ..mwwm.. ..mwwm.. ..mwwm.. ..mwwm..
    //   .r.mm... ...mm... ...mm... ...mm...
    //   r....... ........ ........ ...rr...
    {0x99, "00183c7e7e3c1800 00183c7e7e3c5880 0000183c3c180000"},
    {0x9A, "00183c7e7e3c1800 00183cfefe3c1800 0000183c3c180000"},
    {0x9B, "00183c7e7e3c1800 80583c7e7e3c1800 0000183c3c180000"},
    {0x9C, "00183c7e7e3c1800 00183c7e7e3c1818 0000183c3c180000"},

    // The heavy enemy, facing right, armoured, with a cannon: left column.
    //   A0       A1       A2       A3       A4       A5       A6       A7
    //   ......ww ......ww ......ww .....mmm .....mmm .....mmm .....mmm .....mmm
    //   ......ww ......ww ......ww .....mmm .....mm. ......mm ....mmm. ......mm
    //   ...rmmmm ...rmmmm ...rmmmm ....mmmm .....mm. .......m ....mm.. ......mm
    //   ..rrmmmm ..rrmmmm ..rrmmmm ....mmm. .....mm. ........ ...mm... .....mm.
    //   ..rrmmmm ..rrmmmm ..rrmmmm ...mmm.. .....mm. ........ ...mm... ....mm..
    //   ..rrmmmm ..rrmmmm ..rrmmmm ..rrr... .....mm. ........ ..mm.... ....mm..
    //   ...rmmmm ...rmmmm ...rmmmm ..rrr... ....rrr. ........ ..rrr... ....rrr.
    //   .....mmm .....mmm .....mmm ........ ....rrr. ........ ..rrr... ....rrr.
    //   A8
    //   ......ww
    //   ..rrmmmm
    //   ..rrmmmm
    //   ...rmmmm
    //   ....mmmm
    //   ...mm...
    //   ..rrr...
    //   ..rrr...
    {0xA0, "03030f0f0f0f0f07 03031f3f3f3f1f07 0303000000000000"},
    {0xA1, "03030f0f0f0f0f07 03031f3f3f3f1f07 0303000000000000"},
    {0xA2, "03030f0f0f0f0f07 03031f3f3f3f1f07 0303000000000000"},
    {0xA3, "07070f0e1c000000 07070f0e1c383800 0000000000000000"},
    {0xA4, "0706060606060000 0706060606060e0e 0000000000000000"},
    {0xA5, "0703010000000000 0703010000000000 0000000000000000"},
    {0xA6, "070e0c1818300000 070e0c1818303838 0000000000000000"},
    {0xA7, "070303060c0c0000 070303060c0c0e0e 0000000000000000"},
    {0xA8, "030f0f0f0f180000 033f3f1f0f183838 0300000000000000"},

    // The heavy enemy, right column.
    //   B0       B1       B2       B3       B4       B5       B6       B7
    //   ww....ww ww...... ww...... mmm..... mmm..... mmm..... mmm..... mmm.....
    //   rr...ww. rr...... rr...... mm...... .mm..... mmm..... .mmm.... .mm.....
    //   mmm.ww.. mmm..... mmm..... m....... .mm..... mmmm.... ..mm.... .mm.....
    //   mmwww... mmwwwww. mmm..... ........ .mm..... .mmm.... ...mm... ..mm....
    //   mmww.... mmwwwww. mmww.... ........ .mm..... ..mmm... ...mm... ..mm....
    //   mmm..... mmm..... mmwww... ........ .mm..... ...rrr.. ....mm.. ..mm....
    //   mmm..... mmm..... mmm.ww.. ........ .rrr.... ...rrr.. ....rrr. ..rrr...
    //   mm...... mm...... mm....ww ........ .rrr.... ........ ....rrr. ..rrr...
    //   B8
    //   rr......
    //   mmwwwww.
    //   mmwwwww.
    //   mmm.....
    //   mmmm....
    //   ...mm...
    //   ..rrr...
    //   ..rrr...
    {0xB0, "c306ecf8f0e0e0c0 c3c6ecf8f0e0e0c0 c3060c3830000000"},
    {0xB1, "c000e0fefee0e0c0 c0c0e0fefee0e0c0 c000003e3e000000"},
    {0xB2, "c000e0e0f0f8ecc3 c0c0e0e0f0f8ecc3 c000000030380c03"},
    {0xB3, "e0c0800000000000 e0c0800000000000 0000000000000000"},
    {0xB4, "e060606060600000 e060606060607070 0000000000000000"},
    {0xB5, "e0e0f07038000000 e0e0f070381c1c00 0000000000000000"},
    {0xB6, "e0703018180c0000 e0703018180c0e0e 0000000000000000"},
    {0xB7, "e060603030300000 e060603030303838 0000000000000000"},
    {0xB8, "00fefee0f0180000 c0fefee0f0183838 003e3e0000000000"},

    // Left cells of the light, heavy and mobile turrets.
    //   C0       C1       C3
    //   ........ .....w.. ........
    //   .......w .....w.. ......ww
    //   .......w ...wwwww ....wwgg
    //   .....www ..wmmmmm ...wwwww
    //   ....wccc ..wmwwww ..wwwwww
    //   ...wcccc ..wmmmmm .bbbbbbb
    //   ..wwwwww .wwwwwww bwbbwbbw
    //   .mmmmmmm mmmmmmmm .bbbbbbb
    {0xC0, "000101070f1f3f7f 0001010708103f7f 000101070f1f3f00"},
    {0xC1, "04041f3f3f3f7fff 04041f3f3f3f7fff 04041f202f207f00"},
    {0xC3, "00030c1f3f7fff7f 00030c1f3f004900 00030f1f3f004900"},

    // Left cell of the bonus block; the base's top and middle.
    //   CD       CE       CF
    //   .yyyyyyy ...rr... .wbbbbw.
    //   yrrrrrrw ...rr... .wbyybw.
    //   yrrrrrrw ....w... .wbyybw.
    //   ywwwwwww ...ww... .wbbbbw.
    //   ywwwwwww ..wccw.. .wwwwww.
    //   yrrrrrrw ..wccw.. .wcwcww.
    //   yrrrrrrw .wwwwww. .wwwwww.
    //   .yyyyyyy .wbbbbw. .wbbbbw.
    {0xCD, "0001017f7f010100 7fffffffffffff7f 7f8181ffff81817f"},
    {0xCE, "000008183c3c7e7e 1818081824247e42 000008183c3c7e42"},
    {0xCF, "7e66667e7e7e7e7e 425a5a427e567e42 425a5a427e7e7e42"},

    // Right cells of the light, heavy and mobile turrets.
    //   D0       D1       D3
    //   ........ ..w..... ........
    //   w....... ..w..... ww......
    //   w....... wwwww... ggww....
    //   www..... mmmmmw.. wwwww...
    //   cccw.... wwwwmw.. wwwwww..
    //   ccccw... mmmmmw.. bbbbbbb.
    //   wwwwww.. wwwwwww. bwbbwbbw
    //   mmmmmmm. mmmmmmmm bbbbbbb.
    {0xD0, "008080e0f0f8fcfe 008080e01008fcfe 008080e0f0f8fc00"},
    {0xD1, "2020f8fcfcfcfeff 2020f8fcfcfcfeff 2020f804f404fe00"},
    {0xD3, "00c030f8fcfefffe 00c030f8fc004900 00c0f0f8fc004900"},

    // Right cell of the bonus block; the base's bottom; the barrier.
    //   DD       DE       DF
    //   yyyyyyy. .wbbbbw. .g.g.g..
    //   wrrrrrry .wbbbbw. m.m.m...
    //   wrrrrrry .wwwwww. .g.g.g..
    //   wwwwwwwy wwmmmmww m.m.m...
    //   wwwwwwwy wmmmmmmw .g.g.g..
    //   wrrrrrry wmmmmmmw m.m.m...
    //   wrrrrrry wwwwwwww .g.g.g..
    //   yyyyyyy. wwwwwwww m.m.m...
    {0xDD, "008080fefe808000 fefffffffffffffe fe8181ffff8181fe"},
    {0xDE, "7e7e7effffffffff 42427effffffffff 42427ec38181ffff"},
    {0xDF, "00a800a800a800a8 00a800a800a800a8 5400540054005400"},

    // A mine, left and right cell: a low slab in yellow hazard stripes with
    // two red-tipped prongs and a red pressure plate; flat and square where
    // every turret is a dome.
    //   F9       FA
    //   ........ ........
    //   ..r..... .....r..
    //   ..y..... .....y..
    //   ..y...rr rr...y..
    //   yyyyyyyy yyyyyyyy
    //   y..yy..y y..yy..y
    //   y.yy..yy ..yy..yy
    //   yyyyyyyy yyyyyyyy
    {0xF9, "0000000000000000 00202023ff99b3ff 00002020ff99b3ff"},
    {0xFA, "0000000000000000 000404c4ff9933ff 00000404ff9933ff"},

    // Rock: a solid rim on the open side above (FB), below (FC), right (FD;
    // also the left rim of a crater) or left (FE; the right rim), and the
    // raw rock within (FF).
    //   FB       FC       FD       FE       FF
    //   rrrrrrrr r.r.r.r. r.r.r.mr rmr.r.r. r.r.r.r.
    //   rmrrrmrr .r.r.r.r .r.r.rrr rr.r.r.r .r.r.r.r
    //   r.r.r.r. r.r.r.r. r.r.r.mr rmr.r.r. r.r.r.r.
    //   .r.r.r.r .r.r.r.r .r.r.rrr rr.r.r.r .r.r.r.r
    //   r.r.r.r. r.r.r.r. r.r.r.mr rmr.r.r. r.r.r.r.
    //   .r.r.r.r .r.r.r.r .r.r.rrr rr.r.r.r .r.r.r.r
    //   r.r.r.r. rrmrrrmr r.r.r.mr rmr.r.r. r.r.r.r.
    //   .r.r.r.r rrrrrrrr .r.r.rrr rr.r.r.r .r.r.r.r
    {0xFB, "0044000000000000 ffffaa55aa55aa55 0000000000000000"},
    {0xFC, "0000000000002200 aa55aa55aa55ffff 0000000000000000"},
    {0xFD, "0200020002000200 ab57ab57ab57ab57 0000000000000000"},
    {0xFE, "4000400040004000 ead5ead5ead5ead5 0000000000000000"},
    {0xFF, "0000000000000000 aa55aa55aa55aa55 0000000000000000"},
};

namespace pcgtest {

int hex2i(const char* str) {
    int n = (int)std::strlen(str);
    int value = 0;
    for (int i = 0; i < n; ++i) {
        char ch = str[i];
        int d = 0;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        value = (int)(d * std::pow(16.0, n - 1 - i) + value);
    }
    return value;
}

}  // namespace pcgtest

using pcgtest::hex2i;

void DrawPatternOnBitmap(int px, int py, int* tblPattern, int cntPattern) {
    int cell = 0, row = 0;
    for (int s = 0; s < cntPattern; ++s) {
        int v = tblPattern[s];
        for (int i = 0; i < 8; ++i) {
            int m = (v << i) & 0x80;
            if (m != 0) sys.m_pBitmap->PutColor(px + cell * 8 + i, py + row, (float)m, (float)m, (float)m);
        }
        if (++row > 7) {
            row = 0;
            ++cell;
        }
    }
}

namespace {

// A pattern's planes as bytes, row by row.
struct PCG_ROWS {
    bool has;                // the code has a pattern
    unsigned char blue[8];
    unsigned char red[8];
    unsigned char green[8];
};

// The table's texts converted once, by code: drawing a frame's thousand
// cells then costs no search and no conversion.  Zero until first use.
PCG_ROWS g_pcg_rows[256];
bool g_flgPcgRows;

// The two hex digits at text offset `at` as a byte.
unsigned char HexByte(const char* text, int at) {
    char two[3] = {text[at], text[at + 1], 0};
    return (unsigned char)hex2i(two);
}

const PCG_ROWS& PcgRows(int c) {
    if (!g_flgPcgRows) {
        // Backwards, so that the first record of a code is the one kept.
        for (int i = PCG_COUNT - 1; i >= 0; --i) {
            const PCG_DATA& p = g_pcg_data[i];
            PCG_ROWS& rows = g_pcg_rows[p.to & 0xFF];
            rows.has = true;
            for (int r = 0; r < 8; ++r) {
                rows.blue[r] = HexByte(p.data, 2 * r);
                rows.red[r] = HexByte(p.data, 17 + 2 * r);
                rows.green[r] = HexByte(p.data, 34 + 2 * r);
            }
        }
        g_flgPcgRows = true;
    }
    static const PCG_ROWS none = {};
    return c >= 0 && c < 256 ? g_pcg_rows[c] : none;
}

}  // namespace

void pcgtest_DrawChar(int lx, int ly, int c) {
    const PCG_ROWS& rows = PcgRows(c);
    if (!rows.has) return;
    Bitmap* bmp = sys.m_pBitmap;
    for (int r = 0; r < 8; ++r) {
        int blue = rows.blue[r], red = rows.red[r], green = rows.green[r];
        for (int j = 0; j < 8; ++j) {
            int m = 1 << j;
            bmp->PutColor(lx * 8 + 7 - j, ly * 8 + r, (float)(red & m), (float)(green & m), (float)(blue & m));
        }
    }
}

void pcgtest_Draw(int flgRot) {
    if (sys.mouse.now.l) {
        // The pointer's y grows upwards, the canvas rows downwards.
        sys.m_pBitmap->PutColor((int)((sys.mouse.x / 2 + 0.5) * sys.win.m_buf_w),
                                (int)((0.5 - sys.mouse.y / 2) * sys.win.m_buf_h), 1, 0, 0);
    }
    for (const PCG_DATA& p : g_pcg_data) {
        int col = p.to & 0xF, row = (p.to >> 4) & 0xF;
        if (flgRot) pcgtest_DrawChar(row, col, p.to);
        else pcgtest_DrawChar(col, row, p.to);
    }
}
