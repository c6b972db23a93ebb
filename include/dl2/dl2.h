// The one list structure of the program: a doubly-linked list whose links
// live inside its elements, every element knowing the list that holds it.
//
// An element type declares its links with DL2_LINKS(Node, List) as the first
// thing in its body (or DL2_SECOND_LINKS(Node, List, Base) for a second set
// after a base class's links) and calls unlink() in its destructor. A list
// type derives from dl2_list<Node, List> and names its instance:
//
//     class HillList : public dl2_list<HillNode, HillList> {
//     public:
//         DL2_INSTANCE()
//     };
//
// and defines the two reporters DL2_INSTANCE declares in the instance's own
// implementation file, so that every failed check names that file. Each
// check has the same line in every instance, so that a message identifies
// the check as well.
//
// Nothing here allocates. Every inconsistency is a fatal assertion, except in
// the three operations for exit hooks at the end of dl2.
#ifndef DL2_DL2_H
#define DL2_DL2_H

// Check lines, shared by every instance.
enum dl2_check_line {
    dl2_line_next_node = 25,  // reported against the element header
    dl2_line_unlink = 71,
    dl2_line_insert_at_begin = 106,
    dl2_line_insert_at_begin_list = 107,
    dl2_line_insert_after = 123,
    dl2_line_insert_after_node = 124,
    dl2_line_insert_after_owner = 128,
    dl2_line_insert_after_owner_again = 134,
    dl2_line_insert_at_end = 155,
    dl2_line_insert_at_end_list = 156,
    dl2_line_insert_at_end_owner = 159,
    dl2_line_cyclic_next = 175,
    dl2_line_cyclic_prev = 190,
    dl2_line_is_empty = 211,
    dl2_line_is_empty_ends = 217,
    dl2_line_size = 224,
    dl2_line_check = 235,
    dl2_line_check_end = 243,
    dl2_line_check_begin = 247,
    dl2_line_check_owner = 251,
    dl2_line_check_prev_walked = 252,
    dl2_line_check_prev = 253,
    dl2_line_check_last = 257,
    dl2_line_delete_all = 263,
};

// The operations, written once for every instance. List supplies the
// failure reporters through DL2_INSTANCE.
template <class Node, class List>
struct dl2 {
    static void require(bool ok, const char* expression, int line)
    {
        if (!ok) List::dl2_failed(expression, line);
    }

    static void init_links(Node* n)
    {
        n->lptr_next = nullptr;
        n->lptr_prev = nullptr;
        n->lptr_owner = nullptr;
    }

    static void unlink(Node* n)
    {
        require(n != nullptr, "this != null", dl2_line_unlink);
        if (n->lptr_next) n->lptr_next->lptr_prev = n->lptr_prev;
        if (n->lptr_prev) n->lptr_prev->lptr_next = n->lptr_next;
        if (List* owner = n->lptr_owner) {
            if (owner->lptr_begin == n) owner->lptr_begin = n->lptr_next;
            if (owner->lptr_end == n) owner->lptr_end = n->lptr_prev;
        }
        init_links(n);
    }

    static Node* insert_at_begin(Node* n, List* list)
    {
        require(n != nullptr, "this != null", dl2_line_insert_at_begin);
        require(list != nullptr, "list != null", dl2_line_insert_at_begin_list);
        unlink(n);
        n->lptr_owner = list;
        n->lptr_prev = nullptr;
        n->lptr_next = list->lptr_begin;
        if (list->lptr_begin) list->lptr_begin->lptr_prev = n;
        list->lptr_begin = n;
        if (!list->lptr_end) list->lptr_end = n;
        return n;
    }

    static Node* insert_after(Node* n, Node* node)
    {
        require(n != nullptr, "this != null", dl2_line_insert_after);
        require(node != nullptr, "node != null", dl2_line_insert_after_node);
        if (node == n) return n;
        require(node->lptr_owner != nullptr, "node->lptr_owner", dl2_line_insert_after_owner);
        unlink(n);
        require(node->lptr_owner != nullptr, "node->lptr_owner", dl2_line_insert_after_owner_again);
        List* owner = node->lptr_owner;
        n->lptr_owner = owner;
        n->lptr_prev = node;
        n->lptr_next = node->lptr_next;
        node->lptr_next = n;
        if (n->lptr_next) n->lptr_next->lptr_prev = n;
        if (owner->lptr_end == node) owner->lptr_end = n;
        return n;
    }

    static Node* insert_at_end(Node* n, List* list)
    {
        require(n != nullptr, "this != null", dl2_line_insert_at_end);
        require(list != nullptr, "list != null", dl2_line_insert_at_end_list);
        if (Node* last = list->lptr_end) {
            require(last->lptr_owner != nullptr, "list->lptr_end->lptr_owner", dl2_line_insert_at_end_owner);
            return insert_after(n, last);
        }
        return insert_at_begin(n, list);
    }

    static Node* cyclic_next(Node* n)
    {
        if (n->lptr_next) return n->lptr_next;
        require(n->lptr_owner != nullptr, "lptr_owner", dl2_line_cyclic_next);
        return n->lptr_owner->lptr_begin;
    }

    static Node* cyclic_prev(Node* n)
    {
        if (n->lptr_prev) return n->lptr_prev;
        require(n->lptr_owner != nullptr, "lptr_owner", dl2_line_cyclic_prev);
        return n->lptr_owner->lptr_end;
    }

    static Node* next_node(Node* n)
    {
        if (n->lptr_next && n->lptr_next->lptr_owner != n->lptr_owner)
            List::dl2_header_failed("lptr_next->lptr_owner == lptr_owner", dl2_line_next_node);
        return n->lptr_next;
    }

    static void check(const List* list)
    {
        require(list != nullptr, "this", dl2_line_check);
        if (!list->lptr_begin) {
            require(list->lptr_end == nullptr, "lptr_end == null", dl2_line_check_end);
            return;
        }
        require(list->lptr_end != nullptr, "lptr_begin == null", dl2_line_check_begin);
        const Node* last_node = nullptr;
        for (const Node* node = list->lptr_begin; node; node = node->lptr_next) {
            require(node->lptr_owner == list, "this == node->lptr_owner", dl2_line_check_owner);
            if (node->lptr_prev)
                require(node->lptr_prev->lptr_next == node, "node->lptr_prev->lptr_next == node", dl2_line_check_prev);
            // Each element must also point back at the one the walk came
            // from, which ends the walk on a corrupted list that loops.
            require(node->lptr_prev == last_node, "node->lptr_prev == last_node", dl2_line_check_prev_walked);
            last_node = node;
        }
        require(last_node == list->lptr_end, "last_node == lptr_end", dl2_line_check_last);
    }

    static bool is_empty(const List* list)
    {
        require(list != nullptr, "this", dl2_line_is_empty);
        check(list);
        if (list->lptr_begin && list->lptr_end) return false;
        require(!list->lptr_begin && !list->lptr_end, "lptr_begin == null && lptr_end == null", dl2_line_is_empty_ends);
        return true;
    }

    static int size(const List* list)
    {
        require(list != nullptr, "this", dl2_line_size);
        check(list);
        int count = 0;
        for (Node* node = list->lptr_begin; node; node = next_node(node)) count++;
        return count;
    }

    static void delete_all(List* list)
    {
        static_assert(sizeof(Node) > 0, "the element type must be complete where its list is destroyed");
        require(list != nullptr, "this", dl2_line_delete_all);
        check(list);
        Node* node = list->lptr_begin;
        while (node) {
            Node* following = node->lptr_next;
            delete node;  // its destructor unlinks it
            node = following;
        }
        list->lptr_begin = nullptr;
        list->lptr_end = nullptr;
    }

    // For exit hooks, where a failed check would call exit inside exit:
    // the conditions of check() as a result, never ending the program. The
    // walk ends on a list that loops, as check()'s does.
    static bool links_agree(const List* list)
    {
        if (!list->lptr_begin) return list->lptr_end == nullptr;
        const Node* last_node = nullptr;
        for (const Node* node = list->lptr_begin; node; node = node->lptr_next) {
            if (node->lptr_owner != list || node->lptr_prev != last_node) return false;
            last_node = node;
        }
        return last_node == list->lptr_end;
    }

    // delete_all without its checks, for a list whose links agree.
    static void delete_all_unchecked(List* list)
    {
        Node* node = list->lptr_begin;
        while (node) {
            Node* following = node->lptr_next;
            delete node;
            node = following;
        }
        forget_all(list);
    }

    // Empties the list without touching its elements, which are left to the
    // end of the process.
    static void forget_all(List* list)
    {
        list->lptr_begin = nullptr;
        list->lptr_end = nullptr;
    }
};

// The list half: both ends, and the operations on the whole list. A list owns
// its elements and deletes them with itself.
template <class Node, class List>
class dl2_list {
public:
    Node* lptr_begin = nullptr;
    Node* lptr_end = nullptr;

    dl2_list() = default;
    dl2_list(const dl2_list&) = delete;
    dl2_list& operator=(const dl2_list&) = delete;
    // A list that is itself an element (RList) empties itself in its own
    // destructor, so that nothing here touches the finished derived part.
    ~dl2_list()
    {
        if (lptr_begin || lptr_end) delete_all();
    }

    Node* begin() const { return lptr_begin; }
    bool is_empty() const { return dl2<Node, List>::is_empty(self()); }
    int size() const { return dl2<Node, List>::size(self()); }
    void check() const { dl2<Node, List>::check(self()); }
    void delete_all() { dl2<Node, List>::delete_all(self()); }
    bool links_agree() const { return dl2<Node, List>::links_agree(self()); }
    void delete_all_unchecked() { dl2<Node, List>::delete_all_unchecked(self()); }
    void forget_all() { dl2<Node, List>::forget_all(self()); }

private:
    const List* self() const { return static_cast<const List*>(this); }
    List* self() { return static_cast<List*>(this); }
};

// Inside a list class: the reporters of its instance, defined in the
// instance's implementation file. dl2_header_failed is the accessor check,
// reported against the element header.
#define DL2_INSTANCE()                                                  \
    [[noreturn]] static void dl2_failed(const char* expression, int line); \
    [[noreturn]] static void dl2_header_failed(const char* expression, int line);

// The element half: the three links and the element operations.
#define DL2_LINKS(Node, List)                                                                  \
public:                                                                                         \
    Node* lptr_next = nullptr;                                                                  \
    Node* lptr_prev = nullptr;                                                                  \
    List* lptr_owner = nullptr;                                                                 \
    void init_links() { dl2<Node, List>::init_links(this); }                                    \
    void unlink() { dl2<Node, List>::unlink(this); }                                            \
    Node* insert_at_begin(List* list) { return dl2<Node, List>::insert_at_begin(this, list); } \
    Node* insert_after(Node* node) { return dl2<Node, List>::insert_after(this, node); }       \
    Node* insert_at_end(List* list) { return dl2<Node, List>::insert_at_end(this, list); }     \
    Node* append_to(List* list) { return dl2<Node, List>::insert_at_end(this, list); }         \
    Node* cyclic_next() { return dl2<Node, List>::cyclic_next(this); }                          \
    Node* cyclic_prev() { return dl2<Node, List>::cyclic_prev(this); }                          \
    Node* next_node() { return dl2<Node, List>::next_node(this); }                              \
    Node* next() const { return lptr_next; }                                                    \
    Node* prev() const { return lptr_prev; }                                                    \
    List* owner() const { return lptr_owner; }

// A second set of links, for a type that is also an element of a list of its
// base class (a car is in a CarList and, as an object, in an ObjectList).
// These names hide the base's; the operations that take a list or a node
// stay reachable for the base's list by overloading, the others through
// Base:: (for instance ObjectNode::unlink()).
#define DL2_SECOND_LINKS(Node, List, Base) \
    DL2_LINKS(Node, List)                  \
    using Base::insert_at_begin;           \
    using Base::insert_after;              \
    using Base::insert_at_end;             \
    using Base::append_to;

#endif
