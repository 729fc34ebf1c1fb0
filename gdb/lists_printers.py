# gdb pretty-printers of the delivered objects: a node of the class wenzel,
# an element of elem and of elem_int, each printed as the chain that starts
# there, value by value, up to its end:
#   9 -> 8 -> 7 -> NULL (3 nodes)
# A chain longer than "print elements" stops after that many, and a chain
# that comes back to one of its own nodes stops there:
#   9 -> 8 -> ... (the first 2 nodes)
#   9 -> ... (the first node)
#   1 -> 2 -> back to the 1st node (2 nodes, then a cycle)
#   7 -> back to the 1st node (1 node, then a cycle)
# A link that points at memory gdb cannot read ends the chain with the address.
# An elem has no value, so its chain shows addresses; an element that gdb
# holds outside the program's memory, such as a copy in a convenience
# variable, shows as <no address>. An elem_int's chain is read as elem_int
# elements, as elem_int's own programs make it.
#
# gdb loads this file by itself for a program linked with the objects, and
# by hand with: source FILE
import gdb
import gdb.printing


def _limit():
    limit = gdb.parameter("print elements")
    return None if limit in (None, 0) else limit


def _count(n, noun):
    return "%d %s%s" % (n, noun, "" if n == 1 else "s")


def _ordinal(n):
    suffix = "th" if 10 <= n % 100 <= 20 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return "%d%s" % (n, suffix)


class _Chain:
    """A chain of nodes, each a struct whose link is the field next."""

    def __init__(self, value, noun, show, as_node):
        self.value = value
        self.noun = noun
        self.show = show
        self.as_node = as_node

    def to_string(self):
        limit = _limit()
        shown = []
        seen = {}
        node = self.value
        address = int(node.address) if node.address is not None else None
        while True:
            if address is not None:
                if address in seen:
                    shown.append("back to the %s %s" % (_ordinal(seen[address] + 1), self.noun))
                    return "%s (%s, then a cycle)" % (" -> ".join(shown), _count(len(seen), self.noun))
                seen[address] = len(shown)
            if limit is not None and len(shown) == limit:
                shown.append("...")
                first = self.noun if limit == 1 else "%d %ss" % (limit, self.noun)
                return "%s (the first %s)" % (" -> ".join(shown), first)
            try:
                shown.append(self.show(node))
                link = node["next"]
                address = int(link)
                if address == 0:
                    shown.append("NULL")
                    return "%s (%s)" % (" -> ".join(shown), _count(len(shown) - 1, self.noun))
                node = self.as_node(link).dereference()
                node.fetch_lazy()
            except gdb.MemoryError:
                shown.append("<unreadable %s at 0x%x>" % (self.noun, address))
                return " -> ".join(shown)


def _wenzel(value):
    return _Chain(value, "node", lambda node: str(int(node["val"])), lambda link: link)


def _elem(value):
    return _Chain(value, "element", lambda node: "<no address>" if node.address is None else "0x%x" % int(node.address),
                  lambda link: link)


def _elem_int(value):
    elem_int = value.type.strip_typedefs().unqualified().pointer()
    return _Chain(value, "element", lambda node: str(int(node["val"])), lambda link: link.cast(elem_int))


def _printers():
    printers = gdb.printing.RegexpCollectionPrettyPrinter("lists")
    printers.add_printer("wenzel", "^wenzel$", _wenzel)
    printers.add_printer("elem", "^elem$", _elem)
    printers.add_printer("elem_int", "^elem_int$", _elem_int)
    return printers


gdb.printing.register_pretty_printer(gdb.current_objfile(), _printers(), replace=True)
