# Fendra demo: scripts/run.sh examples/demo.bal /Rs (or /r to watch it in the window)
# scripts/run.sh first makes a small source tree on the test drive T: (volume
# label FENDRA_T, the folder build/testdrives/fixed), so these lines find it.
# 1. Back up the whole tree, with subfolders, into demo\backup\source.
|FENDRA_T|\demo\source\*.* > |FENDRA_T|\demo\backup\= /us
# 2. A dated copy of the text files only, into demo\dated\[yyyy-mm-dd].
|FENDRA_T|\demo\source\*.txt > |FENDRA_T|\demo\dated /d4s k=[*.tmp]
