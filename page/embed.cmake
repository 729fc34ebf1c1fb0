# Writes OUTPUT, a C++ header that holds each file of PARTS (page.html,
# page.css, page.js) as an array of its bytes, page_template::html and so
# on, without a terminating null; any byte may stand in the files. Fails
# when the style or the script holds the end tag of its element, which would
# end it early in the page.
cmake_minimum_required(VERSION 3.25)
set(header "// Made by page/embed.cmake from page/page.html, page.css and page.js.\n")
string(APPEND header "#ifndef PAGE_TEMPLATE_H\n#define PAGE_TEMPLATE_H\n\nnamespace page_template {\n")
foreach(part IN LISTS PARTS)
  get_filename_component(name ${part} EXT)
  string(SUBSTRING "${name}" 1 -1 name)
  file(READ ${part} text)
  string(TOLOWER "${text}" lower)
  if((name STREQUAL "css" AND lower MATCHES "</style") OR (name STREQUAL "js" AND lower MATCHES "</script"))
    message(FATAL_ERROR "${part} holds the end tag of its element")
  endif()
  file(READ ${part} bytes HEX)
  string(LENGTH "${bytes}" length)
  if(length EQUAL 0)
    message(FATAL_ERROR "${part} is empty")
  endif()
  # Sixteen bytes a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND header "inline constexpr char ${name}[] = {\n    ${bytes}\n};\n")
endforeach()
string(APPEND header "\n}  // namespace page_template\n\n#endif\n")
file(WRITE ${OUTPUT}.new "${header}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
