# The one place that names the file managers' context-menu entry and says
# what it runs; every file in this folder is made from it, and the package
# tests read the same values back out of the package.
set(ACTION_NAME "Encrypt or decrypt with Zorvanel")
set(ACTION_NAME_ZH "用 Zorvanel 加密或解密")
set(ACTION_PROGRAM zorvanel)
# %F: the selected files and folders as local paths, each its own argument.
set(ACTION_EXEC "${ACTION_PROGRAM} %F")
