// Only the runtime layer: the vtable of type_info (??_7type_info@@6B@), with which each
// type descriptor that the compiler writes for RTTI begins. Defining a constructor of the
// class here makes the compiler write that vtable in this object. Built without RTTI: the
// descriptor of type_info itself would refer to the vtable being defined.
class type_info {
public:
    type_info();
    type_info(const type_info&) = delete;
    type_info& operator=(const type_info&) = delete;
    virtual ~type_info();

protected:
    // Microsoft's layout after the vtable; the compiler writes these, nothing reads them.
    void* mUndecoratedName;
    char mDecoratedName[1];
};

type_info::type_info() : mUndecoratedName(nullptr), mDecoratedName{} {}
type_info::~type_info() = default;
