[playlist]
File1=/musik/a.mp3
Title1=Jay-Z - Song
Length1=-1
NumberOfEntries=1
Version=2
