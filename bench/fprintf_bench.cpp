// Writes the narration of a wenzel chain of n nodes with one bare fprintf per
// message and no nodes at all: the floor that chain_bench is measured against.
#include "nodes_arg.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const int n = nodes_arg(argc, argv);
    std::fprintf(stderr, "(wenzel) utworzono nowy obiekt\n");
    std::fprintf(stderr, "*set_val***Ustawiam warto\266\346 w obiekcie VAL=%d\n", n);
    for (int v = n - 1, nodes = 1; v > 0; --v, ++nodes) {
        std::fprintf(stderr, "*set_val***Wykry\263em jak\261\266 warto\266\346 w istniej\261cym obiekcie , "
                             "pr\363buje utworzy\346 inny***\n");
        for (int i = 1; i < nodes; ++i) {
            std::fprintf(stderr,
                         "add_next<NR=%dNie utworzono nowego w\352z\263a bo ten ju\277 istnieje , "
                         "ka\277e to zrobi\346 mojemu potomkowi>\n",
                         v);
        }
        std::fprintf(stderr, "(wenzel) utworzono nowy obiekt\n");
        std::fprintf(stderr, "*set_val***Ustawiam warto\266\346 w obiekcie VAL=%d\n", v);
    }
    for (int v = n; v > 0; --v) {
        std::fprintf(stderr, " (~wenzel) Zabijam obiekt NR=%d\n", v);
        if (v > 1) {
            std::fprintf(stderr, " (~wenzel) a chwileczke , ja ma potomka , najpierw go wyko\361cze \n");
        }
    }
    std::fprintf(stderr, " (~wenzel) czas na moje samobojstwo ,zegnajcie\n");
    return 0;
}
