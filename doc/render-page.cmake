# cmake -DCMARK=<cmark> -DSOURCE=<page.md> -DOUTPUT=<page.html> -DVERSION=<version> -P render-page.cmake
#
# One page of the user guide: the Markdown (with tables) turned into HTML by cmark-gfm, links to other
# pages (page.md) pointed at their HTML, each heading given an id made from its text
# so other pages can link to it (page.md#connecting-the-unit), all inside the guide's
# page frame.
execute_process(COMMAND ${CMARK} --to html --extension table ${SOURCE}
                OUTPUT_VARIABLE body RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmark-gfm failed on ${SOURCE}: ${errors}")
endif()

string(REGEX REPLACE "href=\"([^\":#]+)\\.md#" "href=\"\\1.html#" body "${body}")
string(REGEX REPLACE "href=\"([^\":#]+)\\.md\"" "href=\"\\1.html\"" body "${body}")

# Headings become anchors: lower case, letters, digits and hyphens only.
string(REGEX MATCHALL "<h[1-4]>[^\n]*</h[1-4]>" headings "${body}")
foreach(heading IN LISTS headings)
    string(REGEX REPLACE "^<h([1-4])>(.*)</h[1-4]>$" "\\1" level "${heading}")
    string(REGEX REPLACE "^<h[1-4]>(.*)</h[1-4]>$" "\\1" inner "${heading}")
    string(REGEX REPLACE "<[^>]*>" "" text "${inner}")
    string(REGEX REPLACE "&[a-z]+;|&#[0-9]+;" "" text "${text}")
    string(TOLOWER "${text}" slug)
    string(REGEX REPLACE "[^a-z0-9 -]" "" slug "${slug}")
    string(STRIP "${slug}" slug)
    string(REGEX REPLACE " +" "-" slug "${slug}")
    string(REPLACE "${heading}" "<h${level} id=\"${slug}\">${inner}</h${level}>" body "${body}")
endforeach()

set(navigation "<a href=\"index.html\">Contents</a>
<a href=\"connecting.html\">Connecting the unit</a>
<a href=\"console.html\">Console</a>
<a href=\"logscope.html\">Logscope</a>
<a href=\"mapforge.html\">Mapforge</a>
<a href=\"commandline.html\">Command lines</a>
<a href=\"troubleshooting.html\">Troubleshooting</a>")

string(REGEX MATCH "<h1[^>]*>([^<]*)</h1>" first_heading "${body}")
set(title "${CMAKE_MATCH_1}")

file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title} - Orbanex suite ${VERSION}</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 0 auto; padding: 0 1em 2em; line-height: 1.45; color: #222; }
nav { border-bottom: 3px solid #e07000; padding: 0.6em 0; margin-bottom: 1em; }
nav a { margin-right: 1.2em; }
img { max-width: 100%; border: 1px solid #999; }
code, pre { background: #f3f3f3; }
pre { padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.5em; text-align: left; vertical-align: top; }
</style>
</head>
<body>
<nav>
${navigation}
</nav>
${body}<footer><p>Orbanex suite ${VERSION}</p></footer>
</body>
</html>
")
