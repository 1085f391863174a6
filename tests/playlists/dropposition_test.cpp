#include "playlists/dropposition.h"

#include <gtest/gtest.h>

using namespace sonavi;

TEST(DropPosition, RowsWithinTheirList)
{
    struct Case {
        int source, highlight, count, lands;
    };
    for (const Case c : {Case {2, 5, 6, 4},   // dragged down: the rows in between move up
                         Case {5, 2, 6, 2},   // dragged up: it takes the highlighted row's place
                         Case {3, 3, 6, 3},   // onto itself
                         Case {2, 0, 6, 6},   // below the last row: to the end
                         Case {6, 0, 6, 6}}) {
        EXPECT_EQ(rowMovedWithinList(c.source, c.highlight, c.count), c.lands)
            << c.source << " -> " << c.highlight;
    }
}

TEST(DropPosition, InsertsAcrossListsAndFromTheArchive)
{
    struct Case {
        int highlight, count, at;
    };
    for (const Case c : {Case {3, 5, 3}, Case {1, 5, 1}, Case {0, 5, 6}, Case {0, 0, 1}, Case {9, 5, 6}})
        EXPECT_EQ(dropInsertPosition(c.highlight, c.count), c.at) << c.highlight << " of " << c.count;
}

TEST(AutoScroll, DecisionAtTheEdges)
{
    struct Case {
        int first, perPage, highlight;
        bool wanted;
        int step;
    };
    for (const Case c : {Case {1, 10, 10, true, 1},   // last fully visible row: down
                         Case {4, 10, 4, true, -1},   // first visible row: up
                         Case {4, 10, 7, false, 0},   // in the middle
                         Case {4, 10, 0, false, 0},   // over no row
                         Case {3, 1, 3, true, 1}}) {  // one row per page: down first
        EXPECT_EQ(autoScrollWanted(c.first, c.perPage, c.highlight), c.wanted) << c.first << "/" << c.highlight;
        EXPECT_EQ(autoScrollStep(c.first, c.perPage, c.highlight), c.step) << c.first << "/" << c.highlight;
    }
}
