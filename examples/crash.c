/* Searches the list 10, 20, 30 for 40, which it does not hold. The loop
 * forgets to test p against NULL: past the last record, p is NULL and
 * p->value reads through it, and the program is killed by SIGSEGV. The
 * trace and the page still hold every step until then, and the signal. */
#include <lists/record.h>

#include <stdio.h>
#include <stdlib.h>

struct node {
    int value;
    struct node *next;
};

#define NODE LISTS_TYPE(struct node, next, value)

static struct node *push(struct node *head, int value)
{
    struct node *n = malloc(sizeof *n);
    if (n != NULL) {
        n->value = value;
        n->next = head;
    }
    return n;
}

int main(void)
{
    struct node *head = NULL;
    for (int value = 30; value >= 10; value -= 10) {
        struct node *n = push(head, value);
        if (n == NULL) {
            fputs("brak pamięci\n", stderr);
            return 1;
        }
        head = n;
    }
    lists_step(NODE, "Po zbudowaniu listy", "head", head, (char *)NULL);

    struct node *p = head;
    while (p->value != 40) { /* the mistake: no test of p != NULL */
        lists_step(NODE, "Szukam 40: czy jest w węźle p?", "head", head, "p", p, (char *)NULL);
        p = p->next;
    }
    printf("Znalazłem 40\n");
    return 0;
}
