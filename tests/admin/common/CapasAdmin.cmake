# The layers of the program's folders: each folder of admin/ takes headers and libraries only
# from the folders below it. The editors and the monitoring windows take what they share from
# admin/common and never from the shell or from each other; the floor and the model know
# nothing of the windows above them.
#
#   cmake -DRAIZ=<source tree> -P CapasAdmin.cmake
#
# Every crossing is listed ("admin/<folder>/<file> includes <header> of admin/<folder>"), and
# the script then fails.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED RAIZ)
  message(FATAL_ERROR "RAIZ (the source tree) is not given")
endif()

# A folder and the folders above it, whose headers and targets it must not use.
set(capas model common editors monitor)
set(encima_model common editors monitor shell)
set(encima_common editors monitor shell)
set(encima_editors monitor shell)
set(encima_monitor editors shell)

# The headers of each folder, by file name (the include path of a target is its folder).
foreach(carpeta model common editors monitor shell)
  file(GLOB_RECURSE cabeceras LIST_DIRECTORIES false RELATIVE ${RAIZ}/admin/${carpeta}
       ${RAIZ}/admin/${carpeta}/*.h)
  set(cabeceras_${carpeta})
  foreach(c IN LISTS cabeceras)
    get_filename_component(nombre ${c} NAME)
    list(APPEND cabeceras_${carpeta} ${nombre})
  endforeach()
endforeach()

set(cruces)
set(leidos 0)
foreach(capa IN LISTS capas)
  file(GLOB_RECURSE fuentes LIST_DIRECTORIES false ${RAIZ}/admin/${capa}/*.h
       ${RAIZ}/admin/${capa}/*.cpp)
  foreach(fuente IN LISTS fuentes)
    math(EXPR leidos "${leidos} + 1")
    file(RELATIVE_PATH donde ${RAIZ} ${fuente})
    file(STRINGS ${fuente} inclusiones REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(linea IN LISTS inclusiones)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" incluido "${linea}")
      get_filename_component(nombre ${incluido} NAME)
      foreach(arriba IN LISTS encima_${capa})
        if(nombre IN_LIST cabeceras_${arriba})
          list(APPEND cruces "${donde} includes ${nombre} of admin/${arriba}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  # The folder's target links nothing above it either.
  set(lista ${RAIZ}/admin/${capa}/CMakeLists.txt)
  if(EXISTS ${lista})
    file(READ ${lista} texto)
    foreach(arriba IN LISTS encima_${capa})
      if(texto MATCHES "admin_${arriba}([^a-z_]|$)")
        list(APPEND cruces "admin/${capa}/CMakeLists.txt links admin_${arriba}")
      endif()
    endforeach()
  endif()
endforeach()

if(leidos EQUAL 0)
  message(FATAL_ERROR "no source file found under ${RAIZ}/admin")
endif()
if(cruces)
  list(JOIN cruces "\n  " texto)
  message(FATAL_ERROR "layers crossed:\n  ${texto}")
endif()
message(STATUS "layers kept: ${leidos} files checked")
