// The browser build's XML reader: the small part of the pugixml interface that the property-list
// reader uses (document, element and text nodes, child_value, offsets for messages), written for
// the page because no build of the library exists there. Enough for well-formed documents with a
// prolog, a doctype, comments, CDATA, attributes (skipped) and the five named entities plus
// character references (others stay as written); a broken document is an error with its offset.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pugi {

// Parses an XML text into a tree of linked nodes and lets callers walk it through small handles.
// The document owns the nodes; handles, iterators and ranges only point at them, so they are good
// until the document is loaded again or destroyed. Loading clears the old tree, then two mutually
// recursive steps, one for content and one for a single element, move a shared read position
// through the text and append nodes as they go. The first error stops the parse and its message
// and offset go into the result.
enum xml_node_type { node_null, node_document, node_element, node_pcdata };
enum xml_parse_status { status_ok, status_bad };

namespace impl {
// One node of the tree. Children form a singly linked list from first to last through next; the
// links own nothing. An element fills name, a text node fills value, and offset is where the node
// begins in the source.
struct node_data {
  xml_node_type type = node_null;
  std::string name, value;
  ptrdiff_t offset = 0;
  node_data* parent = nullptr;
  node_data* first = nullptr;
  node_data* last = nullptr;
  node_data* next = nullptr;
};
}  // namespace impl

class xml_node;

class xml_node_iterator {
 public:
  // A null pointer is the end position, which is also what the last sibling's next holds.
  explicit xml_node_iterator(impl::node_data* n) : n_(n) {}
  // Defined further down, because xml_node is still an incomplete type here.
  xml_node operator*() const;
  xml_node_iterator& operator++() {
    // Needs a current node: stepping on from the end position would read through null.
    n_ = n_->next;
    return *this;
  }
  bool operator!=(const xml_node_iterator& o) const { return n_ != o.n_; }

 private:
  impl::node_data* n_;
};

class xml_object_range {
 public:
  xml_object_range(impl::node_data* first) : first_(first) {}
  xml_node_iterator begin() const { return xml_node_iterator(first_); }
  xml_node_iterator end() const { return xml_node_iterator(nullptr); }

 private:
  impl::node_data* first_;
};

// A handle the size of a pointer, cheap to copy. A null handle answers with empty values instead
// of failing, so lookups can be chained, as in child("a").child("b").child_value(), and give ""
// when a step is absent.
class xml_node {
 public:
  xml_node() = default;
  explicit xml_node(impl::node_data* d) : d_(d) {}
  explicit operator bool() const { return d_ != nullptr; }
  bool operator!() const { return d_ == nullptr; }
  xml_node_type type() const { return d_ ? d_->type : node_null; }
  // The pointer belongs to the node, so it must not be used after the document is reloaded or
  // destroyed.
  const char* name() const { return d_ ? d_->name.c_str() : ""; }
  const char* value() const { return d_ ? d_->value.c_str() : ""; }
  xml_node first_child() const { return xml_node(d_ ? d_->first : nullptr); }
  xml_node next_sibling() const { return xml_node(d_ ? d_->next : nullptr); }
  // Looks at direct children only and returns the first element with that name, or a null handle.
  xml_node child(const char* name) const {
    for (impl::node_data* c = d_ ? d_->first : nullptr; c; c = c->next)
      if (c->type == node_element && c->name == name) return xml_node(c);
    return {};
  }
  // The text of the first text child, or "".
  const char* child_value() const {
    // Text and CDATA become separate nodes and only the first counts: for <a>x<![CDATA[y]]></a>
    // the answer is "x".
    for (impl::node_data* c = d_ ? d_->first : nullptr; c; c = c->next)
      if (c->type == node_pcdata) return c->value.c_str();
    return "";
  }
  xml_object_range children() const { return xml_object_range(d_ ? d_->first : nullptr); }
  // Gives the byte offset of the node in the loaded text, or -1 for a null handle.
  ptrdiff_t offset_debug() const { return d_ ? d_->offset : -1; }

 protected:
  impl::node_data* d_ = nullptr;
};

inline xml_node xml_node_iterator::operator*() const {
  return xml_node(n_);
}

// Starts out as a failure, so only a completed parse turns it into success. The message points at
// a string literal and needs no freeing.
struct xml_parse_result {
  xml_parse_status status = status_bad;
  ptrdiff_t offset = 0;
  const char* message = "no document";
  explicit operator bool() const { return status == status_ok; }
  const char* description() const { return message; }
};

class xml_document : public xml_node {
 public:
  // The root node exists from the start, so an unloaded document is a valid handle without
  // children.
  xml_document() { reset(); }
  // Not copyable: the handle and the links between nodes point into this object's own nodes_.
  xml_document(const xml_document&) = delete;
  xml_document& operator=(const xml_document&) = delete;

  // The buffer is read only during this call, since names and values are copied into the nodes. It
  // needs no terminating zero, as reads are bounded by size. After a failure the nodes built so
  // far stay in the tree, so callers must check the result before they walk it.
  xml_parse_result load_buffer(const void* contents, size_t size) {
    reset();
    text_ = static_cast<const char*>(contents);
    size_ = size;
    pos_ = 0;
    xml_parse_result r;
    if (parseContent(d_, true)) {
      r.status = status_ok;
      r.message = "No error";
    } else {
      // offset is set only on failure; on success it stays 0.
      r.offset = ptrdiff_t(errorAt_);
      r.message = error_;
    }
    return r;
  }

 private:
  // Frees the nodes of the previous load, which invalidates handles to them, and makes a fresh
  // root for d_.
  void reset() {
    nodes_.clear();
    d_ = make(node_document, nullptr, 0);
  }
  impl::node_data* make(xml_node_type t, impl::node_data* parent, size_t at) {
    // Each node has its own allocation, so its address holds when the vector grows; the tree links
    // depend on that.
    nodes_.push_back(std::make_unique<impl::node_data>());
    impl::node_data* n = nodes_.back().get();
    n->type = t;
    n->offset = ptrdiff_t(at);
    n->parent = parent;
    // Appends at the tail to keep document order: the first child sets parent->first, a later one
    // hangs on the previous last child.
    if (parent) {
      (parent->last ? parent->last->next : parent->first) = n;
      parent->last = n;
    }
    return n;
  }
  // Returns false so that a caller can record the error and give up in one statement. Callers pass
  // the false straight up, so the first error is the one reported.
  bool fail(const char* msg, size_t at) {
    error_ = msg;
    errorAt_ = at;
    return false;
  }
  // The length test comes first so that the comparison cannot run beyond the buffer.
  bool startsWith(const char* s) const {
    size_t n = std::strlen(s);
    return pos_ + n <= size_ && std::memcmp(text_ + pos_, s, n) == 0;
  }
  // Moves the position just behind the next occurrence of end. If there is none, the error points
  // at where the search began, not at the end of the text.
  bool skipPast(const char* end, const char* msg) {
    size_t start = pos_;
    size_t n = std::strlen(end);
    while (pos_ + n <= size_) {
      if (std::memcmp(text_ + pos_, end, n) == 0) {
        pos_ += n;
        return true;
      }
      ++pos_;
    }
    return fail(msg, start);
  }
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  // Accepts whatever is not a delimiter, so bytes of multi-byte UTF-8 characters pass; names are
  // not checked against the XML rules.
  static bool isNameChar(char c) {
    return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != 0;
  }

  // Text up to the next '<', with its references decoded, added as a text node when it is more
  // than white space (or inside an element, where pugixml keeps it whole).
  bool parseText(impl::node_data* parent) {
    size_t start = pos_;
    std::string out;
    while (pos_ < size_ && text_[pos_] != '<') {
      char c = text_[pos_];
      if (c != '&') {
        out += c;
        ++pos_;
        continue;
      }
      // A reference it does not know (or an '&' alone) stays as it is written, as the library
      // leaves it.
      size_t semi = pos_ + 1;
      while (semi < size_ && semi - pos_ < 12 && text_[semi] != ';' && text_[semi] != '<') ++semi;
      // The search for ';' gives up 12 characters after the '&', so at most 11 characters can
      // stand between them. Only the '&' is consumed here; the rest is read again as ordinary
      // text.
      if (semi >= size_ || text_[semi] != ';') {
        out += '&';
        ++pos_;
        continue;
      }
      std::string ref(text_ + pos_ + 1, semi - pos_ - 1);
      if (ref == "amp")
        out += '&';
      else if (ref == "lt")
        out += '<';
      else if (ref == "gt")
        out += '>';
      else if (ref == "quot")
        out += '"';
      else if (ref == "apos")
        out += '\'';
      else if (ref.size() > 1 && ref[0] == '#') {
        // Decimal or, after a lower-case x, hexadecimal: &#65; and &#x41; both give 'A'.
        unsigned long cp = ref[1] == 'x' ? std::strtoul(ref.c_str() + 2, nullptr, 16)
                                         : std::strtoul(ref.c_str() + 1, nullptr, 10);
        appendUtf8(out, cp);
      } else {
        out += '&';
        ++pos_;
        continue;
      }
      pos_ = semi + 1;
    }
    // The test runs on the decoded text, so &#32; alone counts as blank too. Blank text makes no
    // node under any parent, which keeps indentation between elements out of the tree.
    bool blank = true;
    for (char c : out) blank = blank && isSpace(c);
    // Only white space may stand outside the elements.
    if (!blank && parent->type == node_document) return fail("Error parsing document", start);
    if (!blank) make(node_pcdata, parent, start)->value = std::move(out);
    return true;
  }
  // Writes a code point as one to four UTF-8 bytes, six payload bits in each trailing byte. For
  // 0xE9 the second branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
  static void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  // Children of `parent` up to its end tag (or the end of the text for the document).
  bool parseContent(impl::node_data* parent, bool top) {
    // A child element recurses through parseElement back into this loop, so the call depth follows
    // the nesting depth of the document.
    while (pos_ < size_) {
      if (text_[pos_] != '<') {
        if (!parseText(parent)) return false;
        continue;
      }
      size_t at = pos_;
      // The order of these tests matters: "<!--" and "<![CDATA[" must be tried before the plain
      // "<!", which is a prefix of both.
      if (startsWith("<?")) {
        if (!skipPast("?>", "Error parsing document declaration/processing instruction"))
          return false;
      } else if (startsWith("<!--")) {
        if (!skipPast("-->", "Error parsing comment")) return false;
      } else if (startsWith("<![CDATA[")) {
        pos_ += 9;
        size_t start = pos_;
        if (!skipPast("]]>", "Error parsing CDATA section")) return false;
        // The position is now behind "]]>", hence the 3. In <![CDATA[a<b]]> at offset 0, start is
        // 9 and the position 15, which leaves 3 characters, "a<b". The content is copied without
        // decoding references, and even an empty section makes a node.
        make(node_pcdata, parent, at)->value.assign(text_ + start, pos_ - 3 - start);
      } else if (startsWith("<!")) {
        if (!skipPast(">", "Error parsing document type declaration")) return false;
      } else if (startsWith("</")) {
        // At the top level no element is open that this tag could close.
        if (top) return fail("Unexpected close tag", at);
        pos_ += 2;
        size_t start = pos_;
        while (pos_ < size_ && isNameChar(text_[pos_])) ++pos_;
        std::string name(text_ + start, pos_ - start);
        while (pos_ < size_ && isSpace(text_[pos_])) ++pos_;
        // White space is allowed after the name but not before it, and the name must match the
        // open element exactly, case included.
        if (pos_ >= size_ || text_[pos_] != '>' || name != parent->name)
          return fail("Start-end tags mismatch", at);
        ++pos_;
        return true;
      } else {
        if (!parseElement(parent)) return false;
      }
    }
    // The text ended inside an element; the error points at the start tag of the innermost one
    // left open.
    if (!top) return fail("Start-end tags mismatch", size_t(parent->offset));
    return true;
  }

  // Reads a start tag with the position on its '<', then the content up to the matching end tag
  // unless the tag closes itself.
  bool parseElement(impl::node_data* parent) {
    size_t at = pos_++;
    size_t start = pos_;
    while (pos_ < size_ && isNameChar(text_[pos_])) ++pos_;
    if (pos_ == start) return fail("Error parsing start element tag", at);
    // Linked into the tree before its attributes are read, so the node remains there if the rest
    // of the tag turns out broken.
    impl::node_data* n = make(node_element, parent, at);
    n->name.assign(text_ + start, pos_ - start);
    // Attributes: name="value" or name='value', skipped.
    while (true) {
      while (pos_ < size_ && isSpace(text_[pos_])) ++pos_;
      if (pos_ >= size_) return fail("Error parsing start element tag", at);
      char c = text_[pos_];
      if (c == '>') {
        ++pos_;
        // The content parser also consumes the end tag, so its result is the result of the whole
        // element.
        return parseContent(n, false);
      }
      if (c == '/') {
        if (pos_ + 1 >= size_ || text_[pos_ + 1] != '>')
          return fail("Error parsing start element tag", at);
        pos_ += 2;
        return true;
      }
      size_t nameStart = pos_;
      while (pos_ < size_ && isNameChar(text_[pos_])) ++pos_;
      while (pos_ < size_ && isSpace(text_[pos_])) ++pos_;
      if (pos_ == nameStart || pos_ >= size_ || text_[pos_] != '=')
        return fail("Error parsing attribute name", pos_);
      ++pos_;
      while (pos_ < size_ && isSpace(text_[pos_])) ++pos_;
      if (pos_ >= size_ || (text_[pos_] != '"' && text_[pos_] != '\''))
        return fail("Error parsing attribute value", pos_);
      // Only the same quote character ends the value, so it may contain '>', '/' or the other kind
      // of quote.
      char quote = text_[pos_++];
      while (pos_ < size_ && text_[pos_] != quote) ++pos_;
      // The search ran to the end of the text, so the error names the start of the attribute
      // instead.
      if (pos_ >= size_) return fail("Error parsing attribute value", nameStart);
      ++pos_;
    }
  }

  std::vector<std::unique_ptr<impl::node_data>> nodes_;
  const char* text_ = nullptr;
  size_t size_ = 0, pos_ = 0;
  const char* error_ = "";
  size_t errorAt_ = 0;
};

}  // namespace pugi
