/* Builds the list 1, 2, 3 and reverses it in place, with three pointers:
 * prev (the part already reversed), cur (the record to turn round) and next
 * (the rest, kept before cur's link is overwritten). Each step is recorded:
 * run it with LISTS_DRAW=1, LISTS_TRACE=run.jsonl or LISTS_PAGE=run.html. */
#include <lists/record.h>

#include <stdio.h>
#include <stdlib.h>

struct node {
    int value;
    struct node *next;
};

#define NODE LISTS_TYPE(struct node, next, value)

/* A new record before head; NULL when there is no memory. */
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
    for (int value = 3; value >= 1; --value) {
        struct node *n = push(head, value);
        if (n == NULL) {
            fputs("brak pamięci\n", stderr);
            return 1;
        }
        head = n;
    }
    lists_step(NODE, "Przed odwróceniem", "head", head, (char *)NULL);

    struct node *prev = NULL;
    struct node *cur = head;
    struct node *next = NULL;
    while (cur != NULL) {
        next = cur->next; /* the rest of the list */
        cur->next = prev; /* cur now points back */
        prev = cur;
        cur = next;
        lists_step(NODE, "Po przepięciu węzła", "prev", prev, "cur", cur, "next", next, (char *)NULL);
    }
    head = prev;
    lists_step(NODE, "Po odwróceniu", "head", head, (char *)NULL);

    for (struct node *p = head; p != NULL; p = p->next) {
        printf("%d\n", p->value);
    }
    while (head != NULL) {
        struct node *rest = head->next;
        lists_freed(head);
        free(head);
        head = rest;
    }
    return 0;
}
