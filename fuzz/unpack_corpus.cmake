# Unpacks a fuzz target's merged corpus, ARCHIVE, into DESTINATION/TARGET for the replay.
# The folder is emptied first, so that it holds exactly what the archive holds; a missing
# archive fails, rather than leave the replay with fewer inputs than the tree has.
file(REMOVE_RECURSE ${DESTINATION}/${TARGET})
file(ARCHIVE_EXTRACT INPUT ${ARCHIVE} DESTINATION ${DESTINATION})
if(NOT IS_DIRECTORY ${DESTINATION}/${TARGET})
  message(FATAL_ERROR "${ARCHIVE} holds no folder ${TARGET}/")
endif()
