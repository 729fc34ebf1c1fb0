/* A program of a learner's own, for bench/run: a list of RECORDS records
 * that it turns STEPS times, the head going to the end each time, printing
 * the list after each turn, as such programs do. Built with
 * LISTS_BENCH_STEPS, it also records each turn with lists_step, naming
 * head and the last record; without, it is the same program without the
 * calls, which the recorded one is measured against.
 * Usage: record_bench RECORDS STEPS */
#include <lists/record.h>

#include <stdio.h>
#include <stdlib.h>

struct node {
    int value;
    struct node *next;
};

static long number(const char *text)
{
    char *end = NULL;
    const long n = strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < 1) {
        fprintf(stderr, "record_bench: not a positive number: %s\n", text);
        exit(2);
    }
    return n;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: record_bench RECORDS STEPS\n", stderr);
        return 2;
    }
    const long records = number(argv[1]);
    const long steps = number(argv[2]);
    struct node *nodes = calloc((size_t)records, sizeof *nodes);
    if (nodes == NULL) {
        return 1;
    }
    for (long i = 0; i < records; ++i) {
        nodes[i].value = (int)i;
        nodes[i].next = i + 1 < records ? &nodes[i + 1] : NULL;
    }
    struct node *head = &nodes[0];
    struct node *last = &nodes[records - 1];
    for (long step = 0; step < steps; ++step) {
        if (head != last) {
            struct node *second = head->next;
            last->next = head;
            head->next = NULL;
            last = head;
            head = second;
        }
        for (const struct node *p = head; p != NULL; p = p->next) {
            printf("%d ", p->value);
        }
        putchar('\n');
#ifdef LISTS_BENCH_STEPS
        lists_step(LISTS_TYPE(struct node, next, value), "Po obrocie", "head", head, "last", last, (char *)NULL);
#endif
    }
    free(nodes);
    return 0;
}
