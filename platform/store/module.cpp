// Placeholder so the module library builds before its first class lands.
namespace gs {}
